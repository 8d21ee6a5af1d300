// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QEvent;
class QLabel;
class QListWidget;
class QPushButton;

// The profiles' window, "配置": the list of saved profiles by name and the buttons that save the
// current setup as a profile, load, rename, delete and export the selected one, and import
// profiles from a file. It shows the names it is told and reports the user's requests; the
// profiles belong to ProfileControl.
class ProfileDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ProfileDialog(QWidget* parent = nullptr);

    // Shows these names in order, selecting the row (none for -1).
    void showNames(const QStringList& names, int selectRow);
    [[nodiscard]] int selectedRow() const;

  signals:
    void saveRequested();
    // A double click on a name loads it too.
    void loadRequested(int row);
    void renameRequested(int row);
    void removeRequested(int row);
    void exportRequested(int row);
    void importRequested();

  protected:
    bool event(QEvent* event) override;

  private:
    void retranslate();
    // The buttons that act on the selected profile are enabled only when one is.
    void updateButtons();

    QLabel* m_intro = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_close = nullptr;
};
