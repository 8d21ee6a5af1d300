// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/received_text_file.h"
#include "file_size_limit.h"
#include "receive_panel_fixture.h"
#include "test_files.h"
#include "ui/controls/check_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Fixture = ReceivePanelFixture;

void save(Fixture& f) {
    f.find<QPushButton>("T_Save")->click();
}

void saveAs(Fixture& f) {
    f.find<QPushButton>("T_SaveAs")->click();
}

} // namespace

// Saving the receive area: one shared dialog, a remembered name, the bytes as received.
class TestReceivePanelSave : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void defaultExtension_data();
    void defaultExtension();
    void cancelledFirstSaveWritesNothingAndAsksAgain();
    void proposedNameIsSavedWithItsExtension();
    void saveAsThenSaveRewritesTheSameFileWithoutAsking();
    void cancelledSaveAsKeepsTheEarlierName();
    void emptyAreaGivesAnEmptyFile();
    void savesExactlyTheBytesReceived();
    void missingFolderIsShownAndTriedAgainByTheNextSave();
    void onlyARegularFileIsReplaced_data();
    void onlyARegularFileIsReplaced();
    void readOnlyFileKeepsItsContent();
    void failedWriteLeavesTheOldFileWhole_data();
    void failedWriteLeavesTheOldFileWhole();

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestReceivePanelSave::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestReceivePanelSave::defaultExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "RXData"
                                  << "RXData.txt";
    QTest::newRow("has one") << "log.dat"
                             << "log.dat";
    QTest::newRow("dot in a folder name only") << "a.b/RXData"
                                               << "a.b/RXData.txt";
    QTest::newRow("ends with a dot") << "RXData."
                                     << "RXData.txt";
}

// The dialog's default extension "txt" goes onto a chosen name that has none.
void TestReceivePanelSave::defaultExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QVERIFY(QDir(m_dir->path()).mkpath("a.b"));
    Fixture f;
    f.receiveAll("x");
    f.platform.saveAnswers = {path(chosen)};
    saveAs(f);
    QVERIFY(f.platform.exceptions.isEmpty());
    QCOMPARE(contents(path(saved)), QByteArray("x"));
}

void TestReceivePanelSave::cancelledFirstSaveWritesNothingAndAsksAgain() {
    Fixture f;
    f.receiveAll("data");
    f.platform.saveAnswers = {std::nullopt};
    save(f);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());

    f.platform.saveAnswers = {path("first")};
    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 2);
    QCOMPARE(contents(path("first.txt")), QByteArray("data"));
    // Named now: the next save asks nothing.
    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 2);
}

void TestReceivePanelSave::proposedNameIsSavedWithItsExtension() {
    Fixture f;
    f.receiveAll("x");
    f.platform.saveAnswers = {path("RXData")};
    save(f);
    QCOMPARE(f.platform.dialogProposals, QStringList{"RXData"});
    QCOMPARE(contents(path("RXData.txt")), QByteArray("x"));
}

void TestReceivePanelSave::saveAsThenSaveRewritesTheSameFileWithoutAsking() {
    Fixture f;
    f.receiveAll("one");
    f.platform.saveAnswers = {path("log.txt")};
    saveAs(f);
    QCOMPARE(contents(path("log.txt")), QByteArray("one"));
    f.receiveAll("\ntwo");
    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 1);
    QCOMPARE(contents(path("log.txt")), QByteArray("one\r\ntwo"));

    // The next dialog proposes the name chosen last.
    f.platform.saveAnswers = {std::nullopt};
    saveAs(f);
    QCOMPARE(f.platform.dialogProposals.last(), path("log.txt"));
}

void TestReceivePanelSave::cancelledSaveAsKeepsTheEarlierName() {
    Fixture f;
    f.receiveAll("abc");
    f.platform.saveAnswers = {path("kept.txt"), std::nullopt};
    saveAs(f);
    saveAs(f);
    QFile::remove(path("kept.txt"));
    save(f);
    QCOMPARE(contents(path("kept.txt")), QByteArray("abc"));
}

void TestReceivePanelSave::emptyAreaGivesAnEmptyFile() {
    Fixture f;
    writeFile(path("empty.txt"), "old content");
    f.platform.saveAnswers = {path("empty.txt")};
    saveAs(f);
    QCOMPARE(contents(path("empty.txt")), QByteArray());
}

void TestReceivePanelSave::savesExactlyTheBytesReceived() {
    Fixture f;
    // A stray lead byte with a carriage return as its partner, binary noise that is no
    // character, a GB character, a line longer than the area (wrapped on screen), and a lead
    // byte at the end whose partner never comes.
    const QByteArray longLine(300, 'L');
    const QByteArray received =
        QByteArray("AB\xB7\r\n\xFF\x01\x7F\xB7\xA2\n", 11) + longLine + QByteArray("\n\x81", 2);
    f.receiveAll(received);
    QVERIFY(f.lines().count() > 4);
    f.platform.saveAnswers = {path("raw.txt")};
    saveAs(f);
    QVERIFY(f.platform.exceptions.isEmpty());
    QCOMPARE(contents(path("raw.txt")), QByteArray(received).replace("\n", "\r\n"));
}

void TestReceivePanelSave::missingFolderIsShownAndTriedAgainByTheNextSave() {
    Fixture f;
    f.receiveAll("abc");
    const QString missing = path("no/such/folder/out.txt");
    f.platform.saveAnswers = {missing};
    save(f);
    QCOMPARE(f.platform.exceptions.size(), 1);
    QVERIFY(f.platform.exceptions.front().contains(missing));
    QVERIFY(!QFile::exists(missing));

    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 1);
    QCOMPARE(f.platform.exceptions.size(), 2);
    QVERIFY(f.platform.exceptions.back().contains(missing));
}

// A save onto something that is no regular file shows the error and leaves it as it was: a
// folder, a FIFO (standing in for a device, which a save run as root would otherwise replace
// with a plain file).
void TestReceivePanelSave::onlyARegularFileIsReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder") << "folder"
                              << "Filename refers to a directory";
    QTest::newRow("a FIFO") << "fifo"
                            << "It is not a regular file";
}

void TestReceivePanelSave::onlyARegularFileIsReplaced() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    Fixture f;
    f.receiveAll("abc");
    const QString name = kind + ".txt"; // a name the default extension leaves as it is
    const QString target = path(name);
    if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    else
        QCOMPARE(::mkfifo(qPrintable(target), 0600), 0);
    f.platform.saveAnswers = {target};
    saveAs(f);
    QCOMPARE(f.platform.exceptions.size(), 1);
    QVERIFY2(f.platform.exceptions.front().contains(target) &&
                 f.platform.exceptions.front().contains(why),
             qPrintable(f.platform.exceptions.front()));
    const QFileInfo info(target);
    QVERIFY(kind == "folder" ? info.isDir() : !info.isFile() && info.exists());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{name});
}

// A file the user may not write: the error is shown, the old content stays, and the name is
// remembered all the same, so the next save tries it again without asking. Root writes any
// file whatever its mode: for root the file is made immutable instead.
void TestReceivePanelSave::readOnlyFileKeepsItsContent() {
    Fixture f;
    f.receiveAll("new");
    const QString target = path("kept.txt");
    writeFile(target, "old content");
    QProcess chattr;
    const auto setImmutable = [&](bool on) {
        chattr.start("chattr", {on ? "+i" : "-i", target});
        return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit &&
               chattr.exitCode() == 0;
    };
    if (::geteuid() == 0) {
        if (!setImmutable(true))
            QSKIP("root writes any file, and this file system cannot make one immutable");
    } else {
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
    }
    const auto restore = qScopeGuard([&] {
        if (::geteuid() == 0)
            setImmutable(false);
    });

    f.platform.saveAnswers = {target};
    saveAs(f);
    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 1);
    QCOMPARE(f.platform.exceptions.size(), 2);
    for (const QString& error : f.platform.exceptions)
        QVERIFY2(error.contains(target) && error.contains("not writable"), qPrintable(error));
    QCOMPARE(contents(target), QByteArray("old content"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"kept.txt"});
}

// A disk that fills up at any point of the save, with the first write, with the last one
// (all of the text buffered, the final flush short), or after several writes went through.
void TestReceivePanelSave::failedWriteLeavesTheOldFileWhole_data() {
    QTest::addColumn<int>("areaBytes");
    QTest::addColumn<int>("limit");
    QTest::newRow("first write fails") << 4410 << 0;
    QTest::newRow("final flush comes up short") << 4410 << 4096;
    QTest::newRow("larger than the buffer, short early") << 20000 << 4096;
    QTest::newRow("later write fails after several succeed") << 100000 << 65536;
}

void TestReceivePanelSave::failedWriteLeavesTheOldFileWhole() {
    QFETCH(int, areaBytes);
    QFETCH(int, limit);
    Fixture f;
    const QString target = path("big.txt");
    writeFile(target, "old content");
    f.find<CheckBox>("T_AutoClear")->setChecked(false);
    f.receiveAll(QByteArray(areaBytes, 'z'));
    QCOMPARE(f.lines().text().size(), areaBytes);
    f.platform.saveAnswers = {target};
    {
        const FileSizeLimit full{rlim_t(limit)};
        saveAs(f);
    }
    QCOMPARE(f.platform.exceptions.size(), 1);
    QVERIFY(f.platform.exceptions.front().contains(target));
    QCOMPARE(contents(target), QByteArray("old content"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"big.txt"});
    // The name was chosen all the same: the next save asks nothing.
    save(f);
    QCOMPARE(f.platform.dialogProposals.size(), 1);
}

QTEST_MAIN(TestReceivePanelSave)
#include "tst_receive_panel_save.moc"
