// The connection tables, row by row, without sockets: what each event does to the host's seat
// and to a client's join in each state, in the lobby and in the game.
#include "net/ConnectionRules.h"

#include <gtest/gtest.h>
#include <string>

using namespace net;

namespace {

// Every SeatState value, for the checks below that must hold in any state; a state added to the
// enum but not listed here is left out of those loops.
constexpr SeatState kSeatStates[] = {SeatState::Empty,  SeatState::Greeting, SeatState::GreetingLost,
                                     SeatState::Seated, SeatState::Away,     SeatState::Cancelled};

} // namespace

// answerJoin takes whether the seat is a network seat, its state, the stage, whether another seat
// is free, and whether another seat is empty; the rows cover the first case and the trailing loop
// covers the second.
TEST(SeatRules, AJoinIsAnsweredByTheSeatsStateTheStageAndWhetherAnotherSeatIsFreeOrEmpty)
{
    using enum JoinAnswer;
    // What the host's other network seats offer a new machine: nothing, a seat whose
    // handshake broke (free), or an empty seat (free and empty).
    enum class Others { None, Broken, Empty };
    // One expected answer for a seat state, a stage and what the other seats offer.
    struct Row {
        SeatState state;
        Stage stage;
        Others others;
        JoinAnswer answer;
    };
    // The same state can answer differently by what else is free: GreetingLost in the lobby
    // answers Busy when another seat is empty, but Handshake when the others are only broken or
    // absent.
    const Row rows[] = {
        {SeatState::Empty, Stage::Lobby, Others::Empty, Handshake},
        {SeatState::Empty, Stage::Game, Others::None, Handshake},
        // A seat whose handshake broke waits for its machine while another seat is empty (the
        // fault: given to the next joiner, it left that seat empty and refused the return, and
        // the lobby never filled). Two seats whose handshakes broke, with none empty, do not
        // send joiners to each other.
        {SeatState::GreetingLost, Stage::Lobby, Others::Empty, Busy},
        {SeatState::GreetingLost, Stage::Lobby, Others::Broken, Handshake},
        {SeatState::GreetingLost, Stage::Lobby, Others::None, Handshake},
        {SeatState::GreetingLost, Stage::Game, Others::Empty, Handshake},
        {SeatState::Greeting, Stage::Lobby, Others::None, Busy},
        {SeatState::Greeting, Stage::Game, Others::Empty, Busy},
        {SeatState::Seated, Stage::Lobby, Others::None, Taken},
        {SeatState::Seated, Stage::Game, Others::Empty, Taken},
        // An away seat in the lobby is held while another seat is free, and yields otherwise.
        {SeatState::Away, Stage::Lobby, Others::Empty, Busy},
        {SeatState::Away, Stage::Lobby, Others::Broken, Busy},
        {SeatState::Away, Stage::Lobby, Others::None, Handshake},
        {SeatState::Away, Stage::Game, Others::None, Taken},
        {SeatState::Away, Stage::Game, Others::Empty, Taken},
        {SeatState::Cancelled, Stage::Lobby, Others::Empty, TurnAway},
        {SeatState::Cancelled, Stage::Lobby, Others::None, TurnAway},
    };
    // Others turns into the two flags: None gives (false, false), Broken gives (true, false),
    // Empty gives (true, true), so "empty but not free" is never passed; the failure message
    // prints Others as its integer.
    for (const Row &r : rows)
        EXPECT_EQ(answerJoin(true, r.state, r.stage, r.others != Others::None, r.others == Others::Empty), r.answer)
            << stateName(r.state) << (r.stage == Stage::Lobby ? " lobby" : " game") << " others " << int(r.others);
    // A seat the host plays itself (a computer, nobody) has no door for joiners.
    for (SeatState s : kSeatStates)
        EXPECT_EQ(answerJoin(false, s, Stage::Lobby, true, true), TurnAway) << stateName(s);
}

// answerReturn is asked with the state, whether the secret is the seat's own, and whether the seat
// was given away, in all four combinations per state.
TEST(SeatRules, AReturnIsServedOnlyWithTheSeatsOwnSecretWhileItsMachineMayComeBack)
{
    using enum ReturnAnswer;
    // own and other split on the secret; the GivenAway columns set the third argument.
    struct Row {
        SeatState state;
        ReturnAnswer own, ownGivenAway, other, otherGivenAway;
    };
    // A secret not the seat's own is refused in every state, with RefuseGivenAway instead of
    // RefuseNotPlaying once the seat was given away. The own secret is served in Greeting,
    // GreetingLost, Seated and Away even after giving away; a Cancelled seat refuses it as
    // cancelled, an Empty one as not playing.
    const Row rows[] = {
        {SeatState::Empty, RefuseNotPlaying, RefuseGivenAway, RefuseNotPlaying, RefuseGivenAway},
        {SeatState::Greeting, Serve, Serve, RefuseNotPlaying, RefuseGivenAway},
        {SeatState::GreetingLost, Serve, Serve, RefuseNotPlaying, RefuseGivenAway},
        {SeatState::Seated, Serve, Serve, RefuseNotPlaying, RefuseGivenAway},
        {SeatState::Away, Serve, Serve, RefuseNotPlaying, RefuseGivenAway},
        {SeatState::Cancelled, RefuseCancelled, RefuseCancelled, RefuseNotPlaying, RefuseGivenAway},
    };
    // Each row is checked against all four combinations, so a rule keyed on only one flag shows up
    // as a mismatch in a single column.
    for (const Row &r : rows) {
        EXPECT_EQ(answerReturn(r.state, true, false), r.own) << stateName(r.state);
        EXPECT_EQ(answerReturn(r.state, true, true), r.ownGivenAway) << stateName(r.state);
        EXPECT_EQ(answerReturn(r.state, false, false), r.other) << stateName(r.state);
        EXPECT_EQ(answerReturn(r.state, false, true), r.otherGivenAway) << stateName(r.state);
    }
}

// Three events on a seat: a return's outcome (afterReturn with served or refused), the machine's
// SecretAck, and the seat's timer firing.
TEST(SeatRules, TheHandshakesAnswerAReturnAndTheTimerMoveTheSeat)
{
    struct Row {
        SeatState state;
        SeatState served, refused, acked;
        SeatTimeout timeout;
    };
    // For example, Greeting stays Greeting when served, becomes GreetingLost when refused and
    // Seated on the ack, and its timer holds it for a return. Empty and Cancelled are left as they
    // are by every event.
    const Row rows[] = {
        {SeatState::Empty, SeatState::Empty, SeatState::Empty, SeatState::Empty, SeatTimeout::Nothing},
        {SeatState::Greeting, SeatState::Greeting, SeatState::GreetingLost, SeatState::Seated, SeatTimeout::HoldForReturn},
        {SeatState::GreetingLost, SeatState::Greeting, SeatState::GreetingLost, SeatState::Away, SeatTimeout::Nothing},
        {SeatState::Seated, SeatState::Seated, SeatState::Away, SeatState::Seated, SeatTimeout::Nothing},
        {SeatState::Away, SeatState::Seated, SeatState::Away, SeatState::Away, SeatTimeout::Nothing},
        {SeatState::Cancelled, SeatState::Cancelled, SeatState::Cancelled, SeatState::Cancelled, SeatTimeout::Forget},
    };
    // The timer is tried with the player named and in the lobby, so the name clock of the next
    // test never applies here; a Seated seat's timeout is Nothing.
    for (const Row &r : rows) {
        EXPECT_EQ(afterReturn(r.state, true), r.served) << stateName(r.state);
        EXPECT_EQ(afterReturn(r.state, false), r.refused) << stateName(r.state);
        EXPECT_EQ(afterSecretAck(r.state), r.acked) << stateName(r.state);
        EXPECT_EQ(onSeatTimeout(r.state, true, Stage::Lobby), r.timeout) << stateName(r.state);
    }
}

// nameClockRuns and onSeatTimeout are checked with the same state, named flag and stage, so the
// clock and its timeout must agree.
TEST(SeatRules, BeforeTheGameASeatedMachineThatNamesNoPlayerInItsConnectedTimeLosesTheSeat)
{
    struct Row {
        SeatState state;
        bool named;
        Stage stage;
        bool clockRuns;
        SeatTimeout timeout;
    };
    // The clock runs in the first row only: a Seated, unnamed seat in the lobby, whose timeout
    // gives the seat away. Naming the player, the game stage, or the seat being Away each stops
    // it.
    const Row rows[] = {
        {SeatState::Seated, false, Stage::Lobby, true, SeatTimeout::GiveAway},
        {SeatState::Seated, true, Stage::Lobby, false, SeatTimeout::Nothing},
        // In the game every seat has named its player (a test's plain seat need not).
        {SeatState::Seated, false, Stage::Game, false, SeatTimeout::Nothing},
        // A loss stops the time: the seat is held for its machine's return.
        {SeatState::Away, false, Stage::Lobby, false, SeatTimeout::Nothing},
        // The handshake's own time and a cancelled seat's are as they were.
        {SeatState::Greeting, false, Stage::Lobby, false, SeatTimeout::HoldForReturn},
        {SeatState::GreetingLost, false, Stage::Lobby, false, SeatTimeout::Nothing},
        {SeatState::Cancelled, false, Stage::Lobby, false, SeatTimeout::Forget},
        {SeatState::Empty, false, Stage::Lobby, false, SeatTimeout::Nothing},
    };
    for (const Row &r : rows) {
        // One label for both checks, naming the state, the named flag and the stage.
        const std::string row = std::string(stateName(r.state)) + (r.named ? " named" : " unnamed") +
                                (r.stage == Stage::Lobby ? " lobby" : " game");
        EXPECT_EQ(nameClockRuns(r.state, r.named, r.stage), r.clockRuns) << row;
        EXPECT_EQ(onSeatTimeout(r.state, r.named, r.stage), r.timeout) << row;
    }
}

// onSeatLoss takes the state, an error code, whether the game was called, and whether the seat is
// a plain seat in a game; it returns an action and whether the game may pause.
TEST(SeatRules, ALostConnectionIsALossOnlyForASeatThatHeldOrWasGivenItsSecret)
{
    struct Row {
        SeatState state;
        bool plainSeatInGame;
        SeatLoss action;
        bool mayPause;
        bool listensAfterPause;
    };
    // An Empty seat is forgotten, but lost like a Seated one when it is a plain seat in a game.
    // Greeting holds its handshake, and Cancelled does nothing and never pauses.
    const Row rows[] = {
        {SeatState::Empty, false, SeatLoss::Forget, false, false},
        {SeatState::Empty, true, SeatLoss::Lose, true, false},
        {SeatState::Greeting, false, SeatLoss::HoldHandshake, true, false},
        {SeatState::GreetingLost, false, SeatLoss::Nothing, false, true},
        {SeatState::Seated, false, SeatLoss::Lose, true, false},
        {SeatState::Away, false, SeatLoss::Nothing, true, true},
        {SeatState::Cancelled, false, SeatLoss::Nothing, false, false},
    };
    for (const Row &r : rows) {
        // Every row uses code 102 with no call made; the loops after this one show that this code
        // is the only one tried that leads to an action.
        const SeatLossRule rule = onSeatLoss(r.state, 102, false, r.plainSeatInGame);
        EXPECT_EQ(rule.action, r.action) << stateName(r.state);
        EXPECT_EQ(rule.mayPause, r.mayPause) << stateName(r.state);
        // listensAfterPause depends on the state alone and holds only for GreetingLost and Away.
        EXPECT_EQ(listensAfterPause(r.state), r.listensAfterPause) << stateName(r.state);
    }
    // After the call, or for any other error, nothing is lost.
    for (SeatState s : kSeatStates) {
        // Plain seat in a game is true here, so an Empty seat, which gives Lose with code 102 and
        // no call, must still give Nothing once the call is made.
        EXPECT_EQ(onSeatLoss(s, 102, true, true).action, SeatLoss::Nothing) << stateName(s);
        // A different code with no call also gives Nothing in every state.
        EXPECT_EQ(onSeatLoss(s, 103, false, true).action, SeatLoss::Nothing) << stateName(s);
        // Code 0 likewise gives Nothing.
        EXPECT_EQ(onSeatLoss(s, 0, false, true).action, SeatLoss::Nothing) << stateName(s);
    }
}

// cancelKeepsPort takes the state, whether the machine's connection is still being read, and
// whether the seat holds its secret.
TEST(SeatRules, TheCancelKeepsAPortOnlyForAMachineThatWillComeBackWithItsSecret)
{
    struct Row {
        SeatState state;
        bool reading;
        bool holdsSecret;
        bool keeps;
    };
    // In these rows the port is kept only with the secret held, and then for Away or GreetingLost
    // at once, for Seated or Greeting only while reading; Away without the secret, or Empty while
    // reading, loses it.
    const Row rows[] = {
        {SeatState::Away, false, true, true},
        {SeatState::GreetingLost, false, true, true},
        {SeatState::Seated, true, true, true},
        {SeatState::Greeting, true, true, true},
        {SeatState::Seated, false, true, false},
        {SeatState::Greeting, false, true, false},
        {SeatState::Away, false, false, false},
        {SeatState::Empty, true, false, false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(cancelKeepsPort(r.state, r.reading, r.holdsSecret), r.keeps)
            << stateName(r.state) << " reading " << r.reading << " secret " << r.holdsSecret;
}

// attemptOf classifies the host's first line, counted discounts a refusal, and joinGivesUp judges
// the recent attempts.
TEST(JoinRules, EachAttemptsAnswerAndTheLastThreeDecideWhetherTheJoinGoesOn)
{
    using enum Attempt;
    // Any "Version@…@" line is Seat; the number is not compared here.
    EXPECT_EQ(attemptOf(QStringLiteral("Version@9@")), Seat);
    EXPECT_EQ(attemptOf(QStringLiteral("Version@7@")), Seat) << "the version is judged by its receiver";
    // Only the exact "SeatTaken@" is Taken: an extra field, a "SeatBusy", or an empty string all
    // count as Failed.
    EXPECT_EQ(attemptOf(QStringLiteral("SeatTaken@")), Taken);
    EXPECT_EQ(attemptOf(QStringLiteral("SeatBusy@")), Failed);
    EXPECT_EQ(attemptOf(QStringLiteral("SeatTaken@more@")), Failed);
    EXPECT_EQ(attemptOf(QString()), Failed);

    // A Refused attempt counts only when the second argument is true; otherwise it becomes Failed,
    // while Taken is kept as it is.
    EXPECT_EQ(counted(Refused, false), Failed) << "the host may not be listening yet";
    EXPECT_EQ(counted(Refused, true), Refused);
    EXPECT_EQ(counted(Taken, false), Taken);

    struct Row {
        QList<Attempt> last;
        bool givesUp;
    };
    // Three attempts that are all Taken or Refused give up, unless all three are Refused; any
    // Failed or Seat among them, or fewer than three, keeps the join going.
    const Row rows[] = {
        {{Taken, Taken, Taken}, true},
        {{Refused, Taken, Refused}, true},
        {{Taken, Refused, Refused}, true},
        {{Refused, Refused, Refused}, false},
        {{Taken, Failed, Taken}, false},
        {{Taken, Taken}, false},
        {{Taken, Taken, Seat}, false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(joinGivesUp(r.last), r.givesUp) << r.last.size();
}

TEST(JoinRules, AConnectionOpensWithAJoinOrAReturnAndTheReturnsAnswerIsRead)
{
    // Join states without a held seat open with a join; Away and Returning open with Resume.
    EXPECT_EQ(onConnected(JoinState::Empty), Opening::Join);
    EXPECT_EQ(onConnected(JoinState::Greeting), Opening::Join);
    EXPECT_EQ(onConnected(JoinState::Seated), Opening::Join);
    EXPECT_EQ(onConnected(JoinState::Away), Opening::Resume);
    EXPECT_EQ(onConnected(JoinState::Returning), Opening::Resume);

    // A "Resumed@" line is Back only when the second argument is true, and Refused otherwise. A
    // Version line means try again; a ResumeRefused or any other line, even a Secret, is Refused.
    EXPECT_EQ(returnReplyOf(QStringLiteral("Resumed@12@"), true), ReturnReply::Back);
    EXPECT_EQ(returnReplyOf(QStringLiteral("Resumed@12@"), false), ReturnReply::Refused);
    EXPECT_EQ(returnReplyOf(QStringLiteral("Version@9@"), false), ReturnReply::TryAgain);
    EXPECT_EQ(returnReplyOf(QStringLiteral("ResumeRefused@why@"), true), ReturnReply::Refused);
    EXPECT_EQ(returnReplyOf(QStringLiteral("Secret@x@"), true), ReturnReply::Refused);
}

TEST(JoinRules, ALostConnectionMovesTheJoinByItsStateUnlessTheGameEndedThere)
{
    struct Row {
        JoinState state;
        int code;
        bool finalScoreShown;
        JoinLoss loss;
    };
    // For example, Empty with code 102 or 103 is a refused attempt, but with 0 is Nothing.
    // Greeting always fails its attempt, even once the final score is shown. Seated, Away and
    // Returning move the join unless the final score is shown.
    const Row rows[] = {
        {JoinState::Empty, 102, false, JoinLoss::AttemptRefused},
        {JoinState::Empty, 103, false, JoinLoss::AttemptRefused},
        {JoinState::Empty, 0, false, JoinLoss::Nothing},
        {JoinState::Greeting, 0, false, JoinLoss::AttemptFailed},
        {JoinState::Greeting, 102, true, JoinLoss::AttemptFailed},
        {JoinState::Seated, 102, false, JoinLoss::Lose},
        {JoinState::Seated, 0, false, JoinLoss::Lose},
        {JoinState::Seated, 102, true, JoinLoss::Nothing},
        {JoinState::Away, 102, false, JoinLoss::ReturnAgain},
        {JoinState::Returning, 102, false, JoinLoss::ReturnAgain},
        {JoinState::Returning, 102, true, JoinLoss::Nothing},
    };
    for (const Row &r : rows) {
        // Each row sets three fields and leaves callMade, cancelQueued and stage as the struct
        // starts them.
        JoinLossFacts facts;
        facts.state = r.state;
        facts.code = r.code;
        facts.finalScoreShown = r.finalScoreShown;
        EXPECT_EQ(onJoinLoss(facts), r.loss) << stateName(r.state) << " code " << r.code;
        // A call made or on its way, or in the lobby the host's Cancel waiting in the queue:
        // no loss. In a game a "Cancelled" is a lying host's, and its close a loss as any.
        facts.callMade = true;
        EXPECT_EQ(onJoinLoss(facts), JoinLoss::Nothing) << stateName(r.state);
        // callMade is cleared so that only cancelQueued and the stage decide the next two checks.
        facts.callMade = false;
        facts.cancelQueued = true;
        facts.stage = Stage::Lobby;
        EXPECT_EQ(onJoinLoss(facts), JoinLoss::Nothing) << stateName(r.state);
        facts.stage = Stage::Game;
        EXPECT_EQ(onJoinLoss(facts), r.loss) << stateName(r.state);
    }
}

TEST(JoinRules, TheHostsSilenceEndsAJoinsAttemptOrAReturnAndItsSettingsWaitForItsSecret)
{
    struct Row {
        JoinState state;
        JoinTimeout timeout;
        HandshakeSetting setting;
    };
    // Empty has no attempt to end and skips the host's settings. Greeting's timeout and settings
    // both fail the attempt, while Seated and Away take the settings and ignore the timeout.
    const Row rows[] = {
        {JoinState::Empty, JoinTimeout::Nothing, HandshakeSetting::Skip},
        // Guards the fault where a host's settings before its "Secret" opened a game window,
        // which then kept the attempt alive for ever.
        {JoinState::Greeting, JoinTimeout::AttemptFailed, HandshakeSetting::AttemptFailed},
        {JoinState::Seated, JoinTimeout::Nothing, HandshakeSetting::Take},
        {JoinState::Away, JoinTimeout::Nothing, HandshakeSetting::Take},
        {JoinState::Returning, JoinTimeout::ReturnAgain, HandshakeSetting::Take},
    };
    for (const Row &r : rows) {
        // Both rules take only the join state.
        EXPECT_EQ(onJoinTimeout(r.state), r.timeout) << stateName(r.state);
        EXPECT_EQ(onHandshakeSetting(r.state), r.setting) << stateName(r.state);
    }
}
