// Saved start-up files: the exact encoding, the whole check on reading, and saving and
// opening through the real file dialogs, up to a game that draws from the saved order.
#include "SetupFixture.h"

#include "app/MenuBar1.h"
#include "setup/StartupFile.h"
#include "support/ChildProcess.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Checks the start-up file codec and the window's save and open paths. The codec writes Settings
// as an XML-like document, Latin-1 encoded as Base64 in 76-character lines each ending with CR LF.
// decode gives an empty optional for anything short of a whole valid file, and reports a newer
// version through a Refusal. Window tests answer the real file dialogs with answerFileDialog,
// called before the action that opens them. Cases that could fill a disk or block run in child
// processes, where childJob names the case the child runs.
QString squares(qint64 columns, bool reversed = false)
{
    QStringList out;
    for (qint64 s = 1; s <= 8 * columns; ++s)
        out.append(QString::number(reversed ? 8 * columns + 1 - s : s));
    return out.join(QLatin1Char(','));
}

// A valid sample with one computer player, in-range options, first player 3, and 12 columns whose
// 96 squares are listed from 96 down to 1; the tests below edit its document by replacing exact
// substrings such as "<PreDraw>96,".
startupfile::Settings sample()
{
    startupfile::Settings s;
    s.computerPlayers = 1;
    s.urban = 3;
    s.safety = 20;
    s.defunct = 5;
    s.zoning = 9;
    s.firstPlayer = 3;
    s.columns = 12;
    s.preDraw = squares(12, true);
    return s;
}

// Builds the expected file bytes: Latin-1, then Base64, cut every 76 characters with CR LF after
// each piece, including the last; 200 Base64 characters give lines of 76, 76 and 48.
QByteArray base64Lines(const QString &document)
{
    const QByteArray b = document.toLatin1().toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\r\n";
    return out;
}

// Answers the next file dialog with `path` (empty: cancels it), checking what it offers.
void answerFileDialog(const QString &path, bool save)
{
    // The hook runs when the dialog opens, so this must be called before the menu item or method
    // that opens it; for saves it also checks the suggested file name.
    testsupport::answerNextModal([path, save](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Tallorn Saved Startup (*.tallss)"});
        EXPECT_EQ(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (save) {
            EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), "Tallorn Saved Startup.tallss");
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        testsupport::chooseFile(dialog, path);
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A path that cannot be opened reads as empty bytes, which callers check with isEmpty or pass
    // on to decode.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The element order is fixed, with PreDraw before Columns, and the encoded file must equal
// base64Lines of the document byte for byte.
TEST(StartupFileFormat, TheDocumentAndItsLinesAreExact)
{
    const startupfile::Settings s = sample();
    const QString doc = startupfile::document(s);
    EXPECT_EQ(doc, "<Tallorn><SavedStartup><Version>1</Version><Settings><ComputerPlayers>1</ComputerPlayers>"
                   "<Urban>3</Urban><Safety>20</Safety><Defunct>5</Defunct><Zoning>9</Zoning>"
                   "<FirstPlayer>3</FirstPlayer><PreDraw>" +
                       squares(12, true) + "</PreDraw><Columns>12</Columns></Settings></SavedStartup></Tallorn>");
    const QByteArray file = startupfile::encode(s);
    EXPECT_EQ(file, base64Lines(doc));
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with CR LF too";
    // Splitting on LF leaves each full line as 76 Base64 characters plus its CR; the last
    // non-empty line may be shorter, and the final piece is empty.
    for (qsizetype i = 0; i + 2 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 77) << "76 characters and a CR, line " << i;
    EXPECT_LE(lines[lines.size() - 2].size(), 77);
    EXPECT_EQ(startupfile::decode(file), s);
    // Line breaks of any kind, or none, are skipped; a file without a version is of this one.
    QByteArray loose = file;
    loose.replace("\r\n", "\n");
    EXPECT_EQ(startupfile::decode(loose), s);
    EXPECT_EQ(startupfile::decode(QString(doc).replace("<Version>1</Version>", "").toLatin1().toBase64()), s);
    // Version 0 also decodes to the same settings, while 2, 7 and 1.5 below are refused.
    EXPECT_EQ(startupfile::decode(QString(doc).replace("<Version>1<", "<Version>0<").toLatin1().toBase64()), s);
    // A later version is refused whole, and says so.
    for (const char *later : {"2", "7", "1.5"}) {
        // why starts as NotOurs, so the check below shows that decode overwrote it with Newer.
        startupfile::Refusal why = startupfile::Refusal::NotOurs;
        EXPECT_FALSE(startupfile::decode(
                         QString(doc).replace("<Version>1<", QStringLiteral("<Version>%1<").arg(later)).toLatin1().toBase64(),
                         &why))
            << later;
        EXPECT_EQ(why, startupfile::Refusal::Newer) << later;
    }
}

TEST(StartupFileFormat, AnythingButAWholeGoodFileIsRefused)
{
    // Each case changes one thing in the valid sample, so each refusal can only come from that
    // change.
    const QString doc = startupfile::document(sample());
    auto with = [&](const QString &from, const QString &to) {
        QString d = doc;
        d.replace(from, to);
        return d.toLatin1().toBase64();
    };
    const QString list = squares(12, true);
    struct Case {
        const char *what;
        QByteArray file;
    };
    // Worked cases: zero computer players with first player 3 names a seat that does not play; 95
    // in place of 96 repeats 95 and leaves 96 out; 97 is past 8 times 12; dropping 96 leaves 95
    // squares; 24 columns need 192 squares but get 96; and a valid file followed by 65536 newlines
    // goes over 64 KiB even though line breaks are otherwise skipped.
    const QList<Case> cases{
        {"empty", QByteArray()},
        {"not Base64", "PFRhbGxvcm4+*&^%$"},
        {"plain XML", doc.toLatin1()},
        {"no ComputerPlayers", with("<ComputerPlayers>1</ComputerPlayers>", "")},
        {"no Urban", with("<Urban>3</Urban>", "")},
        {"no Safety", with("<Safety>20</Safety>", "")},
        {"no Defunct", with("<Defunct>5</Defunct>", "")},
        {"no Zoning", with("<Zoning>9</Zoning>", "")},
        {"no FirstPlayer", with("<FirstPlayer>3</FirstPlayer>", "")},
        {"no PreDraw", with("<PreDraw>" + list + "</PreDraw>", "")},
        {"no Columns", with("<Columns>12</Columns>", "")},
        {"an empty Urban", with("<Urban>3<", "<Urban><")},
        {"ComputerPlayers 2", with("<ComputerPlayers>1<", "<ComputerPlayers>2<")},
        {"Urban 41", with("<Urban>3<", "<Urban>41<")},
        {"Safety 21", with("<Safety>20<", "<Safety>21<")},
        {"Defunct 6", with("<Defunct>5<", "<Defunct>6<")},
        {"Zoning 3", with("<Zoning>9<", "<Zoning>3<")},
        {"Zoning 11", with("<Zoning>9<", "<Zoning>11<")},
        {"Columns 25", with("<Columns>12<", "<Columns>25<")},
        {"FirstPlayer 0", with("<FirstPlayer>3<", "<FirstPlayer>0<")},
        {"FirstPlayer 5", with("<FirstPlayer>3<", "<FirstPlayer>5<")},
        {"FirstPlayer -1", with("<FirstPlayer>3<", "<FirstPlayer>-1<")},
        {"seat 3 sits out", with("<ComputerPlayers>1<", "<ComputerPlayers>0<")},
        {"a square twice", with("<PreDraw>96,", "<PreDraw>95,")},
        {"a square off the board", with("<PreDraw>96,", "<PreDraw>97,")},
        {"a square missing", with("<PreDraw>96,", "<PreDraw>")},
        {"a trailing comma", with("</PreDraw>", ",</PreDraw>")},
        {"a leading zero", with("<PreDraw>96,", "<PreDraw>096,")},
        {"a blank", with("<PreDraw>96,", "<PreDraw> 96,")},
        {"24 columns with 12 columns' squares", with("<Columns>12<", "<Columns>24<")},
        {"over 64 KiB", startupfile::encode(sample()) + QByteArray(64 * 1024, '\n')},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(startupfile::decode(c.file).has_value()) << c.what;
}

// For 12 and 24 columns, the saved file holds the slider values, zero computer players from
// PopupMenu5 index 0, and a PreDraw that is a reordering of 1 to 8 times columns.
TEST_F(SetupWindow, SavingThroughTheDialogWritesTheOptionsAndAShuffledBoard)
{
    frmMain &w = window();
    w.show();
    for (int columns : {12, 24}) {
        w.PopupMenu5->setCurrentIndex(0);
        w.Slider1->setValue(4);
        w.Slider2->setValue(6);
        w.Slider3->setValue(2);
        w.Slider4->setValue(8);
        w.Slider5->setValue(columns);
        const QString path = folder.filePath(QStringLiteral("c%1.tallss").arg(columns));
        answerFileDialog(path, true);
        MenuBar1::get().find("mnuSaveSetup")->trigger();
        const QByteArray bytes = readAll(path);
        ASSERT_FALSE(bytes.isEmpty());
        // The file is decoded by hand, with CR LF removed, so its layout is checked apart from
        // startupfile::decode.
        const QString doc = QString::fromLatin1(QByteArray::fromBase64(QByteArray(bytes).replace("\r\n", "")));
        EXPECT_EQ(bytes, base64Lines(doc));
        // Slider1 to Slider4 map to Urban 4, Safety 6, Defunct 2 and Zoning 8; FirstPlayer is
        // drawn at random, so the prefix stops before its value.
        EXPECT_TRUE(doc.startsWith("<Tallorn><SavedStartup><Version>1</Version><Settings><ComputerPlayers>0<"
                                   "/ComputerPlayers><Urban>4</Urban><Safety>6</Safety><Defunct>2</Defunct>"
                                   "<Zoning>8</Zoning><FirstPlayer>"))
            << doc.left(200).toStdString();
        EXPECT_TRUE(doc.endsWith(QStringLiteral("</PreDraw><Columns>%1</Columns></Settings></SavedStartup></Tallorn>").arg(columns)));
        const QStringList order = Module1::GetXMLData(doc, "PreDraw").split(',');
        ASSERT_EQ(order.size(), 8 * columns);
        // 8 times columns distinct values from 1 to 8 times columns means each square appears
        // exactly once; with 96 squares, any repeat would shrink the set below 96.
        QSet<int> seen;
        for (const QString &n : order)
            seen.insert(n.toInt());
        EXPECT_EQ(seen.size(), 8 * columns);
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1);
        EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 8 * columns);
        // The in-order list is one arrangement among 96! or 192!, so a correct shuffle almost
        // never produces it.
        EXPECT_NE(order.join(','), squares(columns)) << "shuffled";
        EXPECT_TRUE(startupfile::decode(bytes).has_value());
        EXPECT_EQ(Window1::current(), nullptr) << "saving starts nothing";
    }
}

// Fault mended: with two computer players a drawn 3 became 2, so seat 2 began half the
// games; the first player is now drawn evenly among the seats that play.
TEST_F(SetupWindow, TheSavedFirstPlayerIsEvenlyOneOfTheSeatsThatPlay)
{
    frmMain &w = window();
    w.PopupMenu5->setCurrentIndex(0);
    // PopupMenu5 index 0 saves zero computer players, so seat 3 sits out and the first player must
    // be 1, 2 or 4.
    QMap<qint64, int> counts;
    const int saves = 90;
    for (int i = 0; i < saves; ++i) {
        const QString path = folder.filePath(QStringLiteral("s%1.tallss").arg(i));
        answerFileDialog(path, true);
        w.SaveGameStartupPostions();
        const auto read = startupfile::decode(readAll(path));
        ASSERT_TRUE(read);
        ++counts[read->firstPlayer];
    }
    EXPECT_EQ(counts.value(3), 0);
    // Each of the three seats expects 30 of 90 saves; the band from 18 to 42 allows 12 either way,
    // about 2.7 standard deviations of the square root of 20, roughly 4.5.
    for (qint64 seat : {1, 2, 4})
        EXPECT_TRUE(counts.value(seat) >= 18 && counts.value(seat) <= 42) << seat << ": " << counts.value(seat);
}

TEST_F(SetupWindow, CancelledDialogsWriteAndStartNothing)
{
    frmMain &w = window();
    w.show();
    // The value the next draw would give is read first, so the later check shows that cancelling
    // the save took no draw.
    const double next = framework::Random(*Module1::r).Number();
    answerFileDialog(QString(), true);
    MenuBar1::get().find("mnuSaveSetup")->trigger();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{}) << "no file, no settings written";
    EXPECT_EQ(Module1::r->Number(), next) << "no draw taken";

    Module1::gSavedFirstPlayer = 2; // from a file read earlier
    w.Slider1->setValue(5);
    // Cancelling Open resets gSavedFirstPlayer to -1, but leaves the sliders and the window as
    // they were and starts no game.
    answerFileDialog(QString(), false);
    MenuBar1::get().find("mnuOpenSavedSetup")->trigger();
    EXPECT_EQ(Module1::gSavedFirstPlayer, -1);
    EXPECT_EQ(w.Slider1->value(), 5);
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(w.isVisible());
}

// Opening a file with one computer player, first player 4 and PreDraw from 1 to 96 in order hides
// the window, starts a game and restores the controls; the game deals from the end of the list.
TEST_F(SetupWindow, OpeningASavedSetupRestoresItAndItsGameDrawsFromTheEnd)
{
    store("Game", "FirstRun", "Done");
    startupfile::Settings s = sample();
    s.computerPlayers = 1;
    s.firstPlayer = 4;
    s.preDraw = squares(12); // 1..96: the game draws 96 first
    s.urban = 0;
    const QString path = folder.filePath("game.tallss");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(startupfile::encode(s));
    }
    frmMain &w = window();
    w.show();
    // The file sets columns, so 20 becomes 12; it has no cash element, so 7000 stays, as the
    // expected list below shows.
    w.Slider5->setValue(20);
    w.Slider6->setValue(7000);
    answerFileDialog(path, false);
    MenuBar1::get().find("mnuOpenSavedSetup")->trigger();
    Window1 *game = quietGame();
    ASSERT_TRUE(game);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.PopupMenu5->currentIndex(), 1);
    EXPECT_EQ((QList<int>{w.Slider1->value(), w.Slider2->value(), w.Slider3->value(), w.Slider4->value(),
                          w.Slider5->value(), w.Slider6->value()}),
              (QList<int>{0, 20, 5, 9, 12, 7000}));
    EXPECT_EQ(w.StaticText19->text(), "9");
    EXPECT_EQ(Module1::BoardColumnCount, 12);
    EXPECT_EQ(Module1::gSavedFirstPlayer, 4);
    EXPECT_TRUE(Module1::gSavedIsSavedStartupGame);
    EXPECT_EQ(Module1::NumberOfPlayers, 4);

    // The next modal the new game opens is answered with a click, so that NewGame can return.
    testsupport::answerNextModal([](QWidget *flip) { QTest::mouseClick(flip, Qt::LeftButton); });
    game->NewGame();
    // Drawing from the end of 1 to 96 deals 96, then 95, and so on down to 91 for the six tiles.
    EXPECT_EQ(game->human->Tiles, (QList<qint64>{96, 95, 94, 93, 92, 91}));
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    game->close();
    delete game;
}

// Zoning 12 fails the range check, the file padded with 70000 newlines goes over the 64 KiB limit,
// and the absent file cannot be opened; the first two give the generic text, the last the
// open-error text.
TEST_F(SetupWindow, ADamagedOrMissingFileChangesNothingAndStartsNoGame)
{
    frmMain &w = window();
    w.show();
    const QString damaged = folder.filePath("damaged.tallss");
    const QString big = folder.filePath("big.tallss");
    {
        QString doc = startupfile::document(sample());
        doc.replace("<Zoning>9<", "<Zoning>12<");
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc.toLatin1().toBase64());
        QFile g(big);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(startupfile::encode(sample()) + QByteArray(70000, '\n'));
    }
    struct Case {
        QString path;
        QString message;
    };
    for (const Case &c : {Case{damaged, "Unknown error opening file."}, Case{big, "Unknown error opening file."},
                          Case{folder.filePath("none.tallss"), "Error opening file."}}) {
        // The controls and gSavedFirstPlayer are set again each round, so the checks show that the
        // failed open changed no control but still reset the saved first player to -1.
        w.Slider2->setValue(1);
        w.PopupMenu5->setCurrentIndex(0);
        Module1::gSavedFirstPlayer = 2;
        testsupport::MessageBoxRecorder boxes;
        w.OpenGameStartupPositions(c.path);
        EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.path.toStdString();
        EXPECT_EQ(Module1::gSavedFirstPlayer, -1);
        EXPECT_EQ(w.Slider2->value(), 1) << "no control changed";
        EXPECT_EQ(w.PopupMenu5->currentIndex(), 0);
    }
    EXPECT_EQ(Window1::current(), nullptr);
}

// A set-up saved by a later version may mean something else by what it holds: it is refused
// whole, with its own message. One of this version, or of none, opens as it always did, the
// elements it does not know passed over.
TEST_F(SetupWindow, ASetupFromANewerVersionIsRefusedAndOneOfThisVersionOrNoneOpens)
{
    store("Game", "FirstRun", "Done");
    const QString doc = startupfile::document(sample());
    // StartingCash is an element this version does not know; inserting it right after <Settings>
    // shows that unknown elements are passed over.
    const QString withUnknown = QString(doc).replace("<Settings>", "<Settings><StartingCash>9000</StartingCash>");
    const QString newer = "This set-up was saved by a newer version of Tallorn.";
    struct Case {
        const char *what;
        QString document;
        QString message; // empty: the set-up opens
    };
    // A newer version is refused before its values are checked, so version 3 with zoning 12 gets
    // the newer-version message, while version 1 with the same value gets the generic one.
    const QList<Case> cases{
        {"version 2, an unknown element", QString(withUnknown).replace("<Version>1<", "<Version>2<"), newer},
        {"version 3, a value out of this version's range",
         QString(doc).replace("<Version>1<", "<Version>3<").replace("<Zoning>9<", "<Zoning>12<"), newer},
        {"version 1, a value out of range", QString(doc).replace("<Zoning>9<", "<Zoning>12<"),
         "Unknown error opening file."},
        {"version 1, an unknown element", withUnknown, ""},
        {"no version, an unknown element", QString(withUnknown).replace("<Version>1</Version>", ""), ""},
    };
    frmMain &w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath("saved.tallss");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(base64Lines(c.document));
        }
        w.show();
        w.Slider2->setValue(1);
        w.PopupMenu5->setCurrentIndex(0);
        testsupport::MessageBoxRecorder boxes;
        answerFileDialog(path, false);
        MenuBar1::get().find("mnuOpenSavedSetup")->trigger();
        Window1 *game = quietGame();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
            ASSERT_TRUE(game) << "the game starts";
            EXPECT_EQ(w.Slider2->value(), 20);
            EXPECT_EQ(w.PopupMenu5->currentIndex(), 1);
            // 3 is sample()'s first player, read back from the opened file.
            EXPECT_EQ(Module1::gSavedFirstPlayer, 3);
            game->close();
            delete game;
        } else {
            EXPECT_EQ(boxes.texts().join(" | ").toStdString(), c.message.toStdString());
            EXPECT_EQ(game, nullptr) << "no game starts";
            EXPECT_EQ(w.Slider2->value(), 1) << "no control changed";
            EXPECT_EQ(w.PopupMenu5->currentIndex(), 0);
            EXPECT_EQ(Module1::gSavedFirstPlayer, -1);
        }
    }
}

TEST_F(SetupWindow, AFileThatCannotBeWrittenIsSaidSo)
{
    frmMain &w = window();
    // A plain file named "plain" is created and the save targets a path inside it, which cannot be
    // created; the plain file's content must stay "keep".
    const QString blocker = folder.filePath("plain");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    testsupport::MessageBoxRecorder boxes;
    answerFileDialog(blocker + "/inside.tallss", true); // a file where a folder should be
    w.SaveGameStartupPostions();
    EXPECT_EQ(boxes.texts(), QStringList{"Error saving file."});
    EXPECT_EQ(readAll(blocker), "keep");
}

// Mended: the save was buffered, so on a full disk (or past a file-size limit) the write
// failed only inside commit(), which did not report it: the old file was replaced by an
// empty or cut-short one and nothing was said. Each way runs in a child process of its own,
// whose folder is full before it starts.
TEST_F(SetupWindow, ASaveThatRunsOutOfSpaceKeepsTheOldFileAndSaysSo)
{
    frmMain &w = window();
    const QByteArray old = startupfile::encode(sample());
    // A child process runs this same test with childJob set: it takes this branch, saves into its
    // folder that is already full, and returns.
    if (!testsupport::childJob().isEmpty()) {
        const QString disk = testsupport::childFolder();
        const QString path = disk + "/mine.tallss";
        testsupport::MessageBoxRecorder boxes;
        answerFileDialog(path, true);
        w.SaveGameStartupPostions();
        // An empty answer from keptWhole is the passing case: the old bytes are still in place.
        EXPECT_EQ(testsupport::keptWhole(disk, path, old), QString());
        EXPECT_EQ(boxes.texts(), QStringList{"Error saving file."});
        return;
    }
    QList<testsupport::ChildJob> jobs;
    // The parent prepares one folder per way, named by the ChildFolder value and holding the old
    // file, then runs both children.
    for (testsupport::ChildFolder way : {testsupport::ChildFolder::Tmpfs, testsupport::ChildFolder::SizeLimit}) {
        const QString disk = folder.filePath(QString::number(int(way)));
        ASSERT_TRUE(QDir().mkpath(disk));
        QFile f(disk + "/mine.tallss");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        jobs.append({testsupport::describe(way), disk, way});
    }
    for (const testsupport::ChildOutcome &outcome : testsupport::runChildren(jobs)) {
        // Prints which kind of disk each child actually used, alongside the expected "ok" outcome.
        std::printf("%s: the disk was %s\n", qPrintable(outcome.name), qPrintable(testsupport::describe(outcome.used)));
        EXPECT_EQ(outcome.describe().toStdString(), "ok") << outcome.name.toStdString();
    }
}

// Mended: a named pipe given as a saved setup (on the command line or in the Open dialog)
// blocked the program in open() for ever, unpainted; a device was read as if a file. Each case
// runs in a child process of its own, so a regression fails the test instead of hanging it.
TEST_F(SetupWindow, ANamedPipeOrADeviceIsRefusedAtOnce)
{
    frmMain &w = window();
    struct Case {
        const char *what;
        QString path; // in the test's folder when relative
        bool throughDialog;
    };
    // Each child finds its case by the what text, so these texts must stay unique and match the
    // job names passed below.
    const Case cases[] = {{"a pipe on the command line", "pipe.tallss", false},
                          {"a pipe in the dialog", "pipe.tallss", true},
                          {"a device", "/dev/zero", false}};
    if (const QString job = testsupport::childJob(); !job.isEmpty()) {
        const Case *c = std::find_if(std::begin(cases), std::end(cases), [&](const Case &k) { return job == k.what; });
        ASSERT_NE(c, std::end(cases)) << job.toStdString();
        const QString path = QDir(testsupport::childFolder()).filePath(c->path);
        w.Slider2->setValue(1);
        Module1::gSavedFirstPlayer = 2;
        testsupport::MessageBoxRecorder boxes;
        if (c->throughDialog)
            answerFileDialog(path, false);
        // An empty path makes OpenGameStartupPositions ask through the dialog answered above; a
        // given path is opened directly.
        w.OpenGameStartupPositions(c->throughDialog ? QString() : path);
        EXPECT_EQ(boxes.texts(), QStringList{"Error opening file."});
        EXPECT_EQ(Module1::gSavedFirstPlayer, -1) << "the file was applied";
        EXPECT_EQ(w.Slider2->value(), 1) << "the file was applied";
        return;
    }
    // The FIFO is created in the parent's folder, which every child receives as its own folder,
    // before any child starts.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.tallss")).constData(), 0600), 0);
    QList<testsupport::ChildJob> jobs;
    for (const Case &c : cases)
        jobs.append({c.what, folder.path()});
    for (const testsupport::ChildOutcome &outcome : testsupport::runChildren(jobs))
        EXPECT_EQ(outcome.describe().toStdString(), "ok") << outcome.name.toStdString();
}
