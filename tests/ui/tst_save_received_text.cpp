#include "core/receive/received_text_file.h"
#include "ui/controls/check_box.h"
#include "ui/receive/receive_view.h"
#include "ui/receive/save_received_text.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Receives the bytes and runs the pump until it has taken them all: a tick stops after its
// time budget, so one tick on a busy machine may take only part of them.
void show(WindowFixture& w, const QByteArray& bytes) {
    w.serial.input += bytes;
    while (!w.serial.input.isEmpty())
        w.form->Timer1Timer();
}

// Caps the size of files this process writes, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit saved_{};
};

} // namespace

// Saving the receive area: one shared dialog, a remembered name, the bytes as received.
class TestSaveReceivedText : public QObject {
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
    void failedWriteLeavesTheOldFileWhole_data();
    void failedWriteLeavesTheOldFileWhole();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

void TestSaveReceivedText::init() {
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestSaveReceivedText::defaultExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "/tmp/RXData"
                                  << "/tmp/RXData.txt";
    QTest::newRow("has one") << "/tmp/log.dat"
                             << "/tmp/log.dat";
    QTest::newRow("dot in a folder name only") << "/tmp/a.b/RXData"
                                               << "/tmp/a.b/RXData.txt";
    QTest::newRow("ends with a dot") << "/tmp/RXData."
                                     << "/tmp/RXData.txt";
}

void TestSaveReceivedText::defaultExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(withDefaultExtension(chosen, "txt"), saved);
}

void TestSaveReceivedText::cancelledFirstSaveWritesNothingAndAsksAgain() {
    WindowFixture w;
    show(w, "data");
    w.platform.saveAnswers = {std::nullopt};
    w.form->T_Save->click();
    QCOMPARE(w.form->State.SaveNamed, 0);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());

    w.platform.saveAnswers = {path("first")};
    w.form->T_Save->click();
    QCOMPARE(w.platform.dialogProposals.size(), 2);
    QCOMPARE(w.form->State.SaveNamed, 1);
    QCOMPARE(contents(path("first.txt")), QByteArray("data"));
}

void TestSaveReceivedText::proposedNameIsSavedWithItsExtension() {
    WindowFixture w;
    show(w, "x");
    w.platform.saveAnswers = {path("RXData")};
    w.form->T_Save->click();
    QCOMPARE(w.platform.dialogProposals, QStringList{"RXData"});
    QCOMPARE(contents(path("RXData.txt")), QByteArray("x"));
}

void TestSaveReceivedText::saveAsThenSaveRewritesTheSameFileWithoutAsking() {
    WindowFixture w;
    show(w, "one");
    w.platform.saveAnswers = {path("log.txt")};
    w.form->T_SaveAs->click();
    QCOMPARE(contents(path("log.txt")), QByteArray("one"));
    show(w, "\ntwo");
    w.form->T_Save->click();
    QCOMPARE(w.platform.dialogProposals.size(), 1);
    QCOMPARE(contents(path("log.txt")), QByteArray("one\r\ntwo"));

    // The next dialog proposes the name chosen last.
    w.platform.saveAnswers = {std::nullopt};
    w.form->T_SaveAs->click();
    QCOMPARE(w.platform.dialogProposals.last(), path("log.txt"));
}

void TestSaveReceivedText::cancelledSaveAsKeepsTheEarlierName() {
    WindowFixture w;
    show(w, "abc");
    w.platform.saveAnswers = {path("kept.txt"), std::nullopt};
    w.form->T_SaveAs->click();
    w.form->T_SaveAs->click();
    QFile::remove(path("kept.txt"));
    w.form->T_Save->click();
    QCOMPARE(contents(path("kept.txt")), QByteArray("abc"));
}

void TestSaveReceivedText::emptyAreaGivesAnEmptyFile() {
    WindowFixture w;
    QFile old(path("empty.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    w.platform.saveAnswers = {path("empty.txt")};
    w.form->T_SaveAs->click();
    QCOMPARE(contents(path("empty.txt")), QByteArray());
}

void TestSaveReceivedText::savesExactlyTheBytesReceived() {
    WindowFixture w;
    // A stray lead byte with a carriage return as its partner, binary noise that is no
    // character, a GB character, a line longer than the area (wrapped on screen), and a lead
    // byte at the end whose partner never comes.
    const QByteArray longLine(300, 'L');
    const QByteArray received =
        QByteArray("AB\xB7\r\n\xFF\x01\x7F\xB7\xA2\n", 11) + longLine + QByteArray("\n\x81", 2);
    show(w, received);
    QVERIFY(w.form->DISPLAY->lines().count() > 4);
    w.platform.saveAnswers = {path("raw.txt")};
    w.form->T_SaveAs->click();
    QVERIFY(w.platform.exceptions.isEmpty());
    QCOMPARE(contents(path("raw.txt")), QByteArray(received).replace("\n", "\r\n"));
}

void TestSaveReceivedText::missingFolderIsShownAndTriedAgainByTheNextSave() {
    WindowFixture w;
    show(w, "abc");
    const QString missing = path("no/such/folder/out.txt");
    w.platform.saveAnswers = {missing};
    w.form->T_Save->click();
    QCOMPARE(w.platform.exceptions.size(), 1);
    QVERIFY(w.platform.exceptions.front().contains(missing));
    QCOMPARE(w.form->State.SaveNamed, 1);
    QVERIFY(!QFile::exists(missing));

    w.form->T_Save->click();
    QCOMPARE(w.platform.dialogProposals.size(), 1);
    QCOMPARE(w.platform.exceptions.size(), 2);
}

// A disk that fills up at any point of the save, with the first write, with the last one
// (all of the text buffered, the final flush short), or after several writes went through.
void TestSaveReceivedText::failedWriteLeavesTheOldFileWhole_data() {
    QTest::addColumn<int>("areaBytes");
    QTest::addColumn<int>("limit");
    QTest::newRow("first write fails") << 4410 << 0;
    QTest::newRow("final flush comes up short") << 4410 << 4096;
    QTest::newRow("larger than the buffer, short early") << 20000 << 4096;
    QTest::newRow("later write fails after several succeed") << 100000 << 65536;
}

void TestSaveReceivedText::failedWriteLeavesTheOldFileWhole() {
    QFETCH(int, areaBytes);
    QFETCH(int, limit);
    WindowFixture w;
    const QString target = path("big.txt");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    w.form->T_AutoClear->setChecked(false);
    show(w, QByteArray(areaBytes, 'z'));
    QCOMPARE(w.form->DISPLAY->lines().text().size(), areaBytes);
    w.platform.saveAnswers = {target};
    {
        const FileSizeLimit full{rlim_t(limit)};
        w.form->T_SaveAs->click();
    }
    QCOMPARE(w.form->State.SaveNamed, 1);
    QCOMPARE(w.platform.exceptions.size(), 1);
    QVERIFY(w.platform.exceptions.front().contains(target));
    QCOMPARE(contents(target), QByteArray("old content"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"big.txt"});
}

QTEST_MAIN(TestSaveReceivedText)
#include "tst_save_received_text.moc"
