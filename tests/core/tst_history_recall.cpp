// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the texts last sent by hand, as a shell steps through its commands.
#include "core/send/history_recall.h"

#include <QTest>

// Plays the part of the send area for a HistoryRecall. Each step asks for an older or a newer
// text, and an answer replaces the area's text, while no answer leaves it alone. The area's text
// is handed back with the next step to older texts, which is how the recall learns the user's own
// text and can return it later.
class TestHistoryRecall : public QObject {
    Q_OBJECT
  private slots:
    void steps_data();
    void steps();
};

void TestHistoryRecall::steps_data() {
    QTest::addColumn<QStringList>("history"); // newest first
    QTest::addColumn<QString>("steps");       // u: older, d: newer, r: reset
    QTest::addColumn<QStringList>("shown");   // after each step; "-" where nothing changes

    const QStringList three{"c", "b", "a"};
    QTest::newRow("back to the oldest and no further")
        << three << "uuuu" << QStringList{"c", "b", "a", "-"};
    // The second step back is called with "c" in the area, yet going forward ends at "own": the
    // own text is kept from the first step back and not overwritten by later ones.
    QTest::newRow("forward past the newest brings the own text back")
        << three << "uudddd" << QStringList{"c", "b", "c", "own", "-", "-"};
    QTest::newRow("nothing newer than the own text") << three << "d" << QStringList{"-"};
    QTest::newRow("reset starts from the newest again")
        << three << "uurud" << QStringList{"c", "b", "", "c", "own"};
    QTest::newRow("empty history") << QStringList() << "ud" << QStringList{"-", "-"};
}

void TestHistoryRecall::steps() {
    QFETCH(QStringList, history);
    QFETCH(QString, steps);
    QFETCH(QStringList, shown);

    HistoryRecall recall;
    QString area = QStringLiteral("own");
    QStringList seen;
    for (const QChar step : steps) {
        if (step == u'r') {
            recall.reset();
            area = QStringLiteral("own");
            // An empty entry is noted for a reset, so that shown has one entry for each step.
            seen << QString();
            continue;
        }
        const std::optional<QString> text =
            step == u'u' ? recall.older(history, area) : recall.newer(history);
        seen << text.value_or(QStringLiteral("-"));
        if (text)
            area = *text;
    }
    QCOMPARE(seen, shown);
}

QTEST_GUILESS_MAIN(TestHistoryRecall)
#include "tst_history_recall.moc"
