// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/receive/note_rows.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>

// Lets QTextLayout break the note line by line, with the width of each row set as the line is
// made, and copies the text of each line out. Nothing is drawn here; the layout serves only to
// measure.
QStringList noteRows(const QString& note, const QFont& font, int width, int indent, int maxRows) {
    QStringList rows;
    if (note.isEmpty() || maxRows <= 0)
        return rows;
    QTextLayout layout(note, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int rowWidth = std::max(rows.isEmpty() ? width : width - indent, 1);
        line.setLineWidth(rowWidth);
        const int end = line.textStart() + line.textLength();
        // On the last row allowed, the whole rest of the note is elided, not just this line's
        // part, so the cut shows.
        if (qsizetype(rows.size()) + 1 == maxRows && end < note.size()) {
            rows << QFontMetrics(font).elidedText(note.mid(line.textStart()), Qt::ElideRight,
                                                  rowWidth);
            break;
        }
        QString row = note.mid(line.textStart(), line.textLength());
        // The space at which a line was broken belongs to that line's text, so it is dropped here.
        while (row.endsWith(u' '))
            row.chop(1);
        rows << row;
    }
    layout.endLayout();
    return rows;
}
