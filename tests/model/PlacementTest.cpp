// What a laid tile does: the neighbour list and its classification, founding by each of its
// arms, growth, and mergers of two to four companies with their choices, queue records and
// the exact lines each remote seat receives.
#include "infodialogs/frmNewCompany.h"
#include "model/PlacementRules.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmMultiMerge.h"
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

#include <QApplication>
#include <QTimer>

using testsupport::GameBoard;
using testsupport::LoopbackSeats;
using PlacementRules::TileCase;

namespace {

// Clicks company button `index` of the next modal choice dialog of type D.
template <class D, class Buttons>
void clickNext(Buttons D::*buttons, int index, QString *desolveSeen = nullptr)
{
    // The handler is registered before the modal dialog opens, because the dialog's event loop
    // blocks the call that opens it. The handler checks the dialog's type and then clicks the
    // chosen button through the member pointer to its button array.
    testsupport::answerNextModal([buttons, index, desolveSeen](QWidget *modal) {
        auto *dialog = qobject_cast<D *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        // Desolve is read before the click. At that moment it holds the candidate list offered to
        // the dialog ("3,8" or "2,5,9,"), which the tests compare.
        if (desolveSeen)
            *desolveSeen = Window1::current()->Desolve;
        (dialog->*buttons)[index]->click();
    });
}

// Builds one Ask4Merger line per dissolved company, in the given order, carrying the seat's UID,
// the tile's square, the survivor and that dissolved company.
QStringList ask4(qint64 uid, qint64 square, qint64 keep, std::initializer_list<qint64> dead)
{
    QStringList lines;
    for (qint64 d : dead)
        lines << QStringLiteral("Ask4Merger@%1@%2@%3@%4").arg(uid).arg(square).arg(keep).arg(d);
    return lines;
}

} // namespace

class Classification : public GameBoard {};

// A label's square number is its column plus 12 per row letter after A. So 5B is 17, 4B is 16, 6B
// is 18, 5C is 29 and 12A is 12, matching the numbers in the message lines below.
TEST_F(Classification, NeighbourListAndCensusDecideTheCase)
{
    // 7 on the left of 5B, 3 below it, one unowned tile above it.
    own(7, {"4B", "3B", "2C"});
    own(3, {"5C", "6C"});
    lay({"5A"});
    // The entries come as left, above, below (16, 5, 29), not sorted by number. The empty square
    // 6B on the right adds nothing.
    const auto list = PlacementRules::neighbourList(sq("5B"), 12, w->BuiltSquares, Module1::gCompanies);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.entries[0], sq("4B"));
    EXPECT_EQ(list.entries[1], sq("5A"));
    EXPECT_EQ(list.entries[2], sq("5C"));
    // The census lists only owned entries, by ascending company number (3 before 7), so the
    // unowned 5A is left out.
    const auto census = PlacementRules::census(list, Module1::gCompanies);
    ASSERT_EQ(census.count, 2);
    EXPECT_EQ(census.company[0], 3);
    EXPECT_EQ(census.company[1], 7);
    EXPECT_EQ(PlacementRules::classify(list, census), TileCase::MergeTwo);

    auto caseOf = [&](const char *label) {
        const auto l = PlacementRules::neighbourList(sq(label), 12, w->BuiltSquares, Module1::gCompanies);
        return PlacementRules::classify(l, PlacementRules::census(l, Module1::gCompanies));
    };
    // Company 7 touches 3C on the left and above: one entry.
    EXPECT_EQ(caseOf("3C"), TileCase::GrowAlone);
    // 1B has no left-hand neighbour: 12A, the square numbered one lower, never counts.
    lay({"12A"});
    EXPECT_EQ(caseOf("1B"), TileCase::Nothing);
    // The same company on two sides and one unowned tile: two entries, growth absorbing it.
    lay({"3D"});
    EXPECT_EQ(caseOf("3C"), TileCase::GrowAbsorb);
    // 10D is laid but owned by no company, so a tile touching only it founds one.
    lay({"10D"});
    EXPECT_EQ(caseOf("10E"), TileCase::Found);
}

class Founding : public GameBoard {};

TEST_F(Founding, LocalPlayerChoosesInTheDialogAndRemoteSeatsAreTold)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    lay({"4B", "5C", "5B"});
    // The dialog's button 3 picks company 3, Peridot Works.
    clickNext(&frmNewCompany::BevelButton1, 3);
    // The zeros and false mean a tile laid here, with no company or choice taken from a message.
    // Later tests pass a company, a choice and true to replay a received move.
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    const Company &c = *Module1::gCompanies[3];
    EXPECT_TRUE(c.isActive);
    EXPECT_EQ(c.mySquares, list({"4B", "5C", "5B"}));
    EXPECT_EQ(c.HomeSquare, sq("5B"));
    EXPECT_EQ(c.RemainingStock, 24);
    EXPECT_EQ(w->human->StockOwned[3], 1);
    EXPECT_EQ(w->SelectedCompany, -1);
    EXPECT_EQ(w->GameLog, QStringList{"You founded Peridot Works"});
    // The founding message carries the company and the tile's square (17 for 5B). Both remote
    // seats get the same lines.
    const QStringList expected{"TextOut@You founded Peridot Works@", "FoundCompany@3@17@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
}

TEST_F(Founding, ComputerSeatOnTheHostFoundsItsOwnChoice)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    Module1::CurrentPlayer = 2;
    Module1::gOtherPlayers[2]->Cash = 6000;
    lay({"5A", "5B"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    // With plenty of cash every free company scores alike and the highest-numbered wins.
    EXPECT_EQ(squaresOf(10), list({"5A", "5B"}));
    EXPECT_EQ(Module1::gOtherPlayers[2]->StockOwned[10], 1);
    EXPECT_EQ(w->GameLog, QStringList{"Computer #2 founded Sablewick"});
    const QStringList expected{"TextOut@Computer #2 founded Sablewick@", "FoundCompany@10@17@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
}

// A received founding takes its company from the message and credits the current seat's stock. It
// logs nothing and sends nothing back to the host.
TEST_F(Founding, ReceivedFoundingCreditsTheFounderAndSendsNothing)
{
    Module1::isHost = false;
    Module1::GameType = 2;
    Module1::CurrentPlayer = 1;
    LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    lay({"6B", "5B"});
    w->Check4NewCompany(sq("5B"), 6, 0, true);

    EXPECT_EQ(squaresOf(6), list({"6B", "5B"}));
    EXPECT_EQ(Module1::gCompanies[6]->HomeSquare, sq("5B"));
    EXPECT_EQ(Module1::gOtherPlayers[1]->StockOwned[6], 1);
    EXPECT_EQ(w->SelectedCompany, 6);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_TRUE(host.lines(1).isEmpty());
}

TEST_F(Founding, ComputerWithNoFreeCompanyFoundsNothing)
{
    // Fault guarded: the chooser leaves 0, which used to activate the placeholder company 0
    // and give it the squares.
    testsupport::MessageBoxRecorder boxes;
    Module1::CurrentPlayer = 2;
    // With the zoning limit at 4 and companies 1 to 4 active, the chooser finds no company to
    // found. An error box appears and no company gains squares.
    Module1::gZoningLimit = 4;
    for (qint64 k = 1; k <= 4; ++k)
        Module1::gCompanies[k]->isActive = true;
    lay({"5A", "5B"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(boxes.texts(), QStringList{"Error choosing company for computer"});
    EXPECT_FALSE(Module1::gCompanies[0]->isActive);
    EXPECT_TRUE(squaresOf(0).isEmpty());
    for (qint64 k = 5; k <= 10; ++k)
        EXPECT_TRUE(squaresOf(k).isEmpty());
    EXPECT_TRUE(w->GameLog.isEmpty());
}

class Growth : public GameBoard {};

// 5B touches only company 2 (4B left, 5A above). It joins that company, and the remote seats get a
// FoundCompany line rather than SetSquare2Company.
TEST_F(Growth, TileAloneJoinsTheCompanyAndIsAnnouncedAsFounding)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    own(2, {"4B", "4A", "5A"});
    w->SelectedCompany = 7;
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(squaresOf(2), list({"4B", "4A", "5A", "5B"}));
    EXPECT_EQ(w->SelectedCompany, 7);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_EQ(seats.lines(1), QStringList{"FoundCompany@2@17@"});
    EXPECT_EQ(seats.lines(3), QStringList{"FoundCompany@2@17@"});
}

// The unowned 4B is absorbed. Lines go out for the left neighbour (16) and the right neighbour
// (18, already owned), then the tile (17). Here SelectedCompany becomes the growing company.
TEST_F(Growth, AbsorbedSquaresAreAnnouncedOneByOne)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    lay({"4B"});
    own(4, {"6B", "7B"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(squaresOf(4), list({"6B", "7B", "4B", "5B"}));
    EXPECT_EQ(w->SelectedCompany, 4);
    const QStringList expected{"SetSquare2Company@4@16@", "SetSquare2Company@4@18@", "SetSquare2Company@4@17@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
}

class TwoCompanyMerger : public GameBoard {};

// Company 7 has three squares to company 2's two, so 7 survives and no dialog or Desolve is used.
// Company 2 still lists 4B because its squares move only when the queued merger runs. The record
// holds the square, the survivor, the dissolved company and the current seat's UID (42).
TEST_F(TwoCompanyMerger, LargerCompanySurvivesWhateverItsNumber)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    Module1::gOtherPlayers[4]->UID = 42;
    own(2, {"4B", "3B"});
    own(7, {"6B", "7B", "8B"});
    lay({"5C"});
    w->Desolve = QStringLiteral("untouched");
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(squaresOf(7), list({"6B", "7B", "8B", "4B", "5C"}));
    EXPECT_EQ(squaresOf(2), list({"4B", "3B"}));
    EXPECT_EQ(w->Desolve, QStringLiteral("untouched"));
    EXPECT_EQ(w->Mergers, QStringList{"17@7@2@42@0@"});
    const QStringList expected{"SetSquare2Company@7@16@", "SetSquare2Company@7@18@", "SetSquare2Company@7@29@",
                               "SetSquare2Company@7@17@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
}

// In a tie no square lines go to the remote seats. Desolve ends holding the company not clicked,
// the dissolved one.
TEST_F(TwoCompanyMerger, TieIsDecidedInTheDialogAndItsCompanyNotClickedIsDissolved)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    own(3, {"4B", "3B"});
    own(8, {"6B", "7B"});
    QString offered;
    clickNext(&frmCompanyPicker::BevelButton1, 1, &offered); // the second button: company 8
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(offered, QStringLiteral("3,8"));
    EXPECT_EQ(w->Desolve, QStringLiteral("3"));
    EXPECT_EQ(squaresOf(8), list({"6B", "7B", "4B"}));
    EXPECT_EQ(w->Mergers, QStringList{"17@8@3@0@0@"});
    EXPECT_TRUE(seats.lines(1).isEmpty());
    EXPECT_TRUE(seats.lines(3).isEmpty());
}

TEST_F(TwoCompanyMerger, TieOfAComputerSeatDissolvesTheCompanyItNames)
{
    Module1::CurrentPlayer = 2;
    Module1::gOtherPlayers[2]->Cash = 5000;
    Module1::gOtherPlayers[2]->StockOwned[8] = 2; // the larger stake: it keeps 8
    own(3, {"4B", "3B"});
    own(8, {"6B", "7B"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(w->Desolve, QStringLiteral("3"));
    EXPECT_EQ(w->Mergers, QStringList{"17@8@3@0@0@"});
}

// A client sends the square moves, then asks the host with Ask4Merger instead of queueing the
// merger itself.
TEST_F(TwoCompanyMerger, ClientAsksTheHostAndAReplayOnlyMovesSquares)
{
    Module1::isHost = false;
    Module1::GameType = 2;
    Module1::gOtherPlayers[4]->UID = 9001;
    LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    own(2, {"4B", "3B"});
    own(7, {"6B", "7B", "8B"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);
    const QStringList squares{"SetSquare2Company@7@16@", "SetSquare2Company@7@18@", "SetSquare2Company@7@17@"};
    EXPECT_EQ(host.lines(1), squares + ask4(9001, 17, 7, {2}));
    EXPECT_TRUE(w->Mergers.isEmpty());

    // Another player's merger replayed from the host's DoMerger on a fresh board: the
    // squares move, but nothing is sent (a late echo would take a square from its next
    // holder on every machine), asked or queued.
    Module1::CreateCompanies();
    own(2, {"4B", "3B"});
    own(7, {"6B", "7B", "8B"});
    w->Check4NewCompany(sq("5B"), 7, 2, true);
    EXPECT_EQ(host.lines(1), squares + ask4(9001, 17, 7, {2}));
    EXPECT_TRUE(Module1::gCompanies[7]->ContainsSquare(sq("4B")));
    EXPECT_TRUE(w->Mergers.isEmpty());
}

TEST_F(TwoCompanyMerger, ReplayOfTheLocalPlayersOwnTieUsesTheReceivedChoice)
{
    // Fault guarded: a client replaying its own player's tie showed the dialog a second time.
    Module1::isHost = false;
    own(3, {"4B", "3B"});
    own(8, {"6B", "7B"});
    // Should the dialog come up, it is answered with company 3, which would then survive.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *picker = qobject_cast<frmCompanyPicker *>(QApplication::activeModalWidget()))
            picker->BevelButton1[0]->click();
    });
    answer.start(5);
    w->Check4NewCompany(sq("5B"), 8, 3, true);
    EXPECT_EQ(w->Desolve, QStringLiteral("3"));
    EXPECT_EQ(squaresOf(8), list({"6B", "7B", "4B"}));
    EXPECT_TRUE(w->Mergers.isEmpty());
}

// Each company gets two squares, so the three around 5B are tied.
class ManyCompanyMerger : public GameBoard {
protected:
    // Companies 2 (left), 5 (right) and 9 (above) around 5B, with the given extra squares.
    void threeAround(std::initializer_list<const char *> two, std::initializer_list<const char *> five,
                     std::initializer_list<const char *> nine)
    {
        own(2, two);
        own(5, five);
        own(9, nine);
    }
};

TEST_F(ManyCompanyMerger, ThreeTiedLetThePlayerClickTheSurvivor)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    threeAround({"4B", "3B"}, {"6B", "7B"}, {"5A", "6A"});
    QString offered;
    // frmMultiMerge's buttons are indexed here so that 3 is the third candidate, while
    // frmCompanyPicker's index 1 above is its second button.
    clickNext(&frmMultiMerge::BevelButton1, 3, &offered); // the third candidate: company 9
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    EXPECT_EQ(offered, QStringLiteral("2,5,9,"));
    // Unlike the two-company tie, Desolve here ends holding the clicked survivor.
    EXPECT_EQ(w->Desolve, QStringLiteral("9"));
    EXPECT_EQ(squaresOf(9), list({"5A", "6A", "4B", "6B"}));
    EXPECT_EQ(squaresOf(2), list({"4B", "3B"}));
    // The survivor gains only the squares touching the tile. One record is queued per dissolved
    // company, in ascending number.
    EXPECT_EQ(w->Mergers, (QStringList{"17@9@2@0@0@", "17@9@5@0@0@"}));
    EXPECT_TRUE(seats.lines(1).isEmpty());
    EXPECT_TRUE(seats.lines(3).isEmpty());
}

TEST_F(ManyCompanyMerger, FourTiedOnAClientAskOncePerDissolvedCompany)
{
    Module1::isHost = false;
    Module1::gOtherPlayers[4]->UID = 77;
    LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    threeAround({"4B", "3B"}, {"6B", "7B"}, {"5A", "6A"});
    own(6, {"5C", "5D"});
    QString offered;
    clickNext(&frmMultiMerge::BevelButton1, 2, &offered); // the second candidate: company 5
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    // The candidate list carries a trailing comma, unlike the two-company picker's "3,8".
    EXPECT_EQ(offered, QStringLiteral("2,5,6,9,"));
    EXPECT_EQ(w->Desolve, QStringLiteral("5"));
    EXPECT_EQ(squaresOf(5), list({"6B", "7B", "4B", "5A", "5C"}));
    EXPECT_TRUE(w->Mergers.isEmpty());
    // With more than two companies, the client sends no SetSquare2Company lines to the host, only
    // one Ask4Merger per dissolved company.
    EXPECT_EQ(host.lines(1), ask4(77, 17, 5, {2, 6, 9}));
}

TEST_F(ManyCompanyMerger, OneLargestSurvivesWithoutAChoice)
{
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B", "9B"});
    own(9, {"5A", "6A"});
    lay({"5C"});
    w->Desolve = QStringLiteral("untouched");
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    // A single largest company (four squares against two) survives without a dialog, and Desolve
    // is left as it was.
    EXPECT_EQ(w->Desolve, QStringLiteral("untouched"));
    EXPECT_EQ(squaresOf(5), list({"6B", "7B", "8B", "9B", "4B", "5A", "5C"}));
    EXPECT_EQ(w->Mergers, (QStringList{"17@5@2@0@0@", "17@5@9@0@0@"}));
}

TEST_F(ManyCompanyMerger, TiedLargestOfferOnlyTheLargestAndDissolveTheRest)
{
    own(1, {"4B", "3B"});
    own(3, {"6B", "7B", "8B"});
    own(4, {"5A", "6A", "7A"});
    own(9, {"5C", "6C", "7C"});
    QString offered;
    clickNext(&frmMultiMerge::BevelButton1, 3, &offered); // company 9
    w->Check4NewCompany(sq("5B"), 0, 0, false);

    // Company 1, with two squares, is not offered among the three tied at three squares, but it is
    // still dissolved into the survivor.
    EXPECT_EQ(offered, QStringLiteral("3,4,9,"));
    EXPECT_EQ(w->Desolve, QStringLiteral("9"));
    EXPECT_EQ(squaresOf(9), list({"5C", "6C", "7C", "4B", "6B", "5A"}));
    EXPECT_EQ(w->Mergers, (QStringList{"17@9@1@0@0@", "17@9@3@0@0@", "17@9@4@0@0@"}));
}

TEST_F(ManyCompanyMerger, ComputerInATieOfThreeKeepsOneOfTheFirstTwo)
{
    Module1::CurrentPlayer = 1;
    Module1::GameLevel = 1;
    threeAround({"4B", "3B"}, {"6B", "7B"}, {"5A", "6A"});
    w->Check4NewCompany(sq("5B"), 0, 0, false);
    // With the computer choosing, Desolve holds the survivor, company 2, and the other two each
    // get a record.
    EXPECT_EQ(w->Desolve, QStringLiteral("2"));
    EXPECT_EQ(w->Mergers, (QStringList{"17@2@5@0@0@", "17@2@9@0@0@"}));
}

class NetworkInput : public GameBoard {};

TEST_F(NetworkInput, InvalidNumbersFromTheNetworkChangeNothing)
{
    // Fault guarded: unchecked numbers from a message activated company 0, gave it squares,
    // or read past the company array.
    Module1::isHost = false;
    Module1::CurrentPlayer = 1;
    lay({"4B", "5B"});
    struct Case {
        qint64 square, company, choice;
    } cases[] = {{17, 0, 0}, {17, 11, 0}, {17, -1, 0}, {0, 3, 0}, {97, 3, 0}, {17, 3, 3}, {17, 3, 11}, {17, 3, -2}};
    for (const Case &c : cases) {
        w->Check4NewCompany(c.square, c.company, c.choice, true);
        for (qint64 k = 0; k <= 10; ++k) {
            EXPECT_FALSE(Module1::gCompanies[k]->isActive) << c.square << " " << c.company << " " << c.choice;
            EXPECT_TRUE(squaresOf(k).isEmpty());
        }
    }
    EXPECT_EQ(w->SelectedCompany, -1);

    // The queue refuses the same numbers (Ask4Merger and DoMerger records).
    w->QueueMerger(17, 3, 3, 1, true);
    w->QueueMerger(17, 0, 4, 1, true);
    w->QueueMerger(17, 3, 11, 1, true);
    w->QueueMerger(97, 3, 4, 1, true);
    EXPECT_TRUE(w->Mergers.isEmpty());
}

TEST_F(NetworkInput, ReplayNamingNoTouchingCompanyChangesNothing)
{
    // Fault guarded: a replay of a tie whose choice named no touching company (here 0)
    // gave the tile's neighbours to the placeholder company 0.
    Module1::isHost = false;
    Module1::CurrentPlayer = 1;
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B"});
    own(9, {"5A", "6A"});
    // Neither 0 nor 7 is among the touching companies 2, 5 and 9. Company 7 owns nothing here, so
    // any square it gained would show.
    w->Check4NewCompany(sq("5B"), 2, 0, true);
    w->Check4NewCompany(sq("5B"), 2, 7, true);
    EXPECT_TRUE(squaresOf(0).isEmpty());
    EXPECT_TRUE(squaresOf(7).isEmpty());
    EXPECT_EQ(squaresOf(2), list({"4B", "3B"}));
    EXPECT_EQ(squaresOf(5), list({"6B", "7B"}));
    EXPECT_EQ(squaresOf(9), list({"5A", "6A"}));
}
