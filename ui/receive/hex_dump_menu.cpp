// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/hex_dump_menu.h"

#include "core/receive/hex_dump_row.h"
#include "ui/choices/save_choice.h"
#include "ui/platform/guard.h"
#include "ui/receive/receive_view.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBlock>
#include <algorithm>

// Adds the hex dump entries to a given menu and turns the bytes selected in the view into
// clipboard text. addEntries() connects the entries: the view toggle is passed on as a signal, a
// row width is saved and then announced, and each copy entry hands its formatting function to
// copy(). That calls selectedBytes(), which maps the selection onto whole dump rows and leaves it
// to HexDump to pick out the bytes. The view, choices and platform are held by reference and must
// outlive this object.
HexDumpMenu::HexDumpMenu(ReceiveView& view, ReceiveChoices& choices, Platform& platform,
                         QObject* parent)
    : QObject(parent), m_view(view), m_choices(choices), m_platform(platform) {}

// Made with the menu, so that the entries are named in the language of the moment and listed by
// the menu's accessible entries.
void HexDumpMenu::addEntries(QMenu* menu, DisplayFormat shown) {
    QAction* dump = menu->addAction(QStringLiteral("Hex+ASCII"));
    dump->setObjectName("hexDump");
    dump->setCheckable(true);
    // Set before the signal is connected, so building the menu does not emit viewChosen().
    dump->setChecked(shown == DisplayFormat::HexDump);
    connect(dump, &QAction::toggled, this, &HexDumpMenu::viewChosen);

    QMenu* widths = menu->addMenu(tr("每行字节数"));
    widths->setObjectName("hexDumpRowBytes");
    // The group is exclusive, so one width is ticked at a time; it belongs to the submenu and is
    // deleted with it.
    auto* group = new QActionGroup(widths);
    std::array sorted = HexDump::kRowWidths;
    std::ranges::sort(sorted);
    for (const int rowBytes : sorted) {
        QAction* width = widths->addAction(QString::number(rowBytes));
        width->setCheckable(true);
        width->setChecked(rowBytes == m_choices.hexDumpRowBytes);
        group->addAction(width);
        connect(width, &QAction::triggered, this, [this, rowBytes] {
            runGuarded(m_platform, [this, rowBytes] {
                // Stored before the signal, so a receiver that reads the choices already finds the
                // new width.
                m_choices.hexDumpRowBytes = rowBytes;
                saveChoice(m_choices, &ReceiveChoices::hexDumpRowBytes);
                emit rowBytesChosen(rowBytes);
            });
        });
    }

    QMenu* copies = menu->addMenu(tr("复制字节为"));
    copies->setObjectName("copyBytes");
    copies->setEnabled(shown == DisplayFormat::Hex || shown == DisplayFormat::HexDump);
    const std::array<std::pair<QString, QString (*)(QByteArrayView)>, 3> forms{{
        {tr("十六进制文本"), HexDump::hexText},
        {tr("C 数组"), HexDump::cArray},
        {QStringLiteral("Python bytes"), HexDump::pythonBytes},
    }};
    // The function pointer is captured by value because the array is gone by the time an entry is
    // triggered.
    for (const auto& [caption, form] : forms)
        connect(copies->addAction(caption), &QAction::triggered, this,
                [this, form] { copy(form); });
}

void HexDumpMenu::copy(QString (*form)(QByteArrayView)) {
    QGuiApplication::clipboard()->setText(form(selectedBytes()));
}

// A row wrapped over several blocks is read as one line, its columns counted along it.
QByteArray HexDumpMenu::selectedBytes() const {
    const QTextCursor cursor = m_view.textCursor();
    const QTextDocument* document = m_view.document();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    if (start == end) {
        start = 0;
        end = document->characterCount();
    }
    QTextBlock block = document->findBlock(start);
    // Goes back to the row's first block; starting in the middle of a wrapped row would count its
    // columns from the wrong place.
    while (block.blockNumber() > 0 && m_view.continuesInNextBlock(block.blockNumber() - 1))
        block = block.previous();
    QByteArray bytes;
    while (block.isValid() && block.position() < end) {
        QString line;
        int from = -1;
        int to = -1;
        for (;;) {
            // A block's length includes its separator, which is no column of the row.
            const int length = block.length() - 1;
            const int base = int(line.size());
            // Turns document positions into columns of the joined row. With blocks of 40 and 30
            // characters at positions 0 and 41, a selection from 10 to 50 gives from = 10 in the
            // first block and to = 40 + (50 - 41) = 49 in the second. A selection that began in an
            // earlier row gives from = 0.
            if (from < 0 && start <= block.position() + length)
                from = base + std::max(start - block.position(), 0);
            if (to < 0 && end <= block.position() + length)
                to = base + std::max(end - block.position(), 0);
            line += block.text();
            const bool continues = m_view.continuesInNextBlock(block.blockNumber());
            block = block.next();
            if (!continues || !block.isValid())
                break;
        }
        // If the end was not met in this row, the selection runs on past it and the row is taken
        // to its end.
        bytes += HexDump::selectedBytes(line, std::max(from, 0), to < 0 ? int(line.size()) : to);
    }
    return bytes;
}
