#include "net/ConnectionRules.h"

#include <algorithm>

namespace net {

const char *stateName(SeatState state)
{
    switch (state) {
    case SeatState::Empty:
        return "empty";
    case SeatState::Greeting:
        return "greeting";
    case SeatState::GreetingLost:
        return "greeting lost";
    case SeatState::Seated:
        return "seated";
    case SeatState::Away:
        return "away";
    case SeatState::Cancelled:
        return "cancelled";
    }
    return "?";
}

const char *stateName(JoinState state)
{
    switch (state) {
    case JoinState::Empty:
        return "empty";
    case JoinState::Greeting:
        return "greeting";
    case JoinState::Seated:
        return "seated";
    case JoinState::Away:
        return "away";
    case JoinState::Returning:
        return "returning";
    }
    return "?";
}

JoinAnswer answerJoin(bool networkSeat, SeatState state, Stage stage, bool otherSeatFree, bool otherSeatEmpty)
{
    if (!networkSeat)
        return JoinAnswer::TurnAway;
    switch (state) {
    case SeatState::Empty:
        return JoinAnswer::Handshake;
    case SeatState::GreetingLost:
        // Its machine may hold the secret already (its "SecretAck" may have crossed the
        // break) and come back with it. Given to a joiner while another seat stands empty, it
        // would leave that seat empty and refuse the return: the lobby would never fill. So
        // the joiner is told busy and goes on to the empty seat. Only an Empty seat counts, not
        // any free one: two seats whose handshakes broke would each send joiners to the other,
        // and a stranger joining and closing twice could make that lobby.
        if (stage == Stage::Lobby && otherSeatEmpty)
            return JoinAnswer::Busy;
        return JoinAnswer::Handshake;
    case SeatState::Greeting:
        return JoinAnswer::Busy;
    case SeatState::Away:
        // Before the game an away seat is held against a short outage, but not against the
        // game itself: a new machine takes it when no other network seat is free. Until then
        // the joiner is told busy, not taken: the free seat it goes on to may be taken before
        // it gets there, and a joiner told "taken" on every port gives up, leaving the lobby
        // waiting for a machine that is not coming back.
        if (stage == Stage::Lobby)
            return otherSeatFree ? JoinAnswer::Busy : JoinAnswer::Handshake;
        return JoinAnswer::Taken;
    case SeatState::Seated:
        return JoinAnswer::Taken;
    case SeatState::Cancelled:
        return JoinAnswer::TurnAway;
    }
    return JoinAnswer::TurnAway;
}

ReturnAnswer answerReturn(SeatState state, bool ownSecret, bool secretGivenAway)
{
    if (ownSecret) {
        switch (state) {
        case SeatState::Greeting:
        case SeatState::GreetingLost:
        case SeatState::Seated:
        case SeatState::Away:
            return ReturnAnswer::Serve;
        case SeatState::Cancelled:
            return ReturnAnswer::RefuseCancelled;
        case SeatState::Empty:
            break;
        }
    }
    return secretGivenAway ? ReturnAnswer::RefuseGivenAway : ReturnAnswer::RefuseNotPlaying;
}

SeatState afterReturn(SeatState state, bool served)
{
    switch (state) {
    case SeatState::Greeting:
        return served ? SeatState::Greeting : SeatState::GreetingLost;
    case SeatState::GreetingLost:
        return served ? SeatState::Greeting : SeatState::GreetingLost;
    case SeatState::Seated:
        return served ? SeatState::Seated : SeatState::Away;
    case SeatState::Away:
        return served ? SeatState::Seated : SeatState::Away;
    case SeatState::Empty:
    case SeatState::Cancelled:
        break;
    }
    return state;
}

SeatState afterSecretAck(SeatState state)
{
    switch (state) {
    case SeatState::Greeting:
        return SeatState::Seated;
    case SeatState::GreetingLost:
        return SeatState::Away;
    default:
        return state;
    }
}

bool nameClockRuns(SeatState state, bool named, Stage stage)
{
    return state == SeatState::Seated && !named && stage == Stage::Lobby;
}

SeatTimeout onSeatTimeout(SeatState state, bool named, Stage stage)
{
    switch (state) {
    case SeatState::Greeting:
        return SeatTimeout::HoldForReturn;
    case SeatState::Cancelled:
        return SeatTimeout::Forget;
    case SeatState::Seated:
        return nameClockRuns(state, named, stage) ? SeatTimeout::GiveAway : SeatTimeout::Nothing;
    default:
        return SeatTimeout::Nothing;
    }
}

SeatLossRule onSeatLoss(SeatState state, int code, bool callMade, bool plainSeatInGame)
{
    // After the call a closed connection is no lost game; only a lost peer counts.
    if (callMade || code != 102)
        return {};
    switch (state) {
    case SeatState::Seated:
        return {SeatLoss::Lose, true};
    case SeatState::Away:
        return {SeatLoss::Nothing, true};
    case SeatState::Greeting:
        return {SeatLoss::HoldHandshake, true};
    case SeatState::Empty:
        return plainSeatInGame ? SeatLossRule{SeatLoss::Lose, true} : SeatLossRule{SeatLoss::Forget, false};
    case SeatState::GreetingLost:
    case SeatState::Cancelled:
        break;
    }
    return {};
}

bool listensAfterPause(SeatState state)
{
    return state == SeatState::Away || state == SeatState::GreetingLost;
}

bool cancelKeepsPort(SeatState state, bool returnBeingRead, bool holdsSecret)
{
    const bool comesBack = state == SeatState::Away || state == SeatState::GreetingLost || returnBeingRead;
    return comesBack && holdsSecret;
}

Attempt attemptOf(const QString &answer)
{
    if (answer.startsWith(QLatin1String("Version@")))
        return Attempt::Seat;
    return answer == QLatin1String("SeatTaken@") ? Attempt::Taken : Attempt::Failed;
}

Attempt counted(Attempt outcome, bool hostAnswered)
{
    return outcome == Attempt::Refused && !hostAnswered ? Attempt::Failed : outcome;
}

bool joinGivesUp(const QList<Attempt> &lastAttempts)
{
    const auto takenOrRefused = [](Attempt a) { return a == Attempt::Taken || a == Attempt::Refused; };
    return lastAttempts.size() == 3 && std::all_of(lastAttempts.cbegin(), lastAttempts.cend(), takenOrRefused) &&
           lastAttempts.contains(Attempt::Taken);
}

Opening onConnected(JoinState state)
{
    return state == JoinState::Away || state == JoinState::Returning ? Opening::Resume : Opening::Join;
}

ReturnReply returnReplyOf(const QString &answer, bool logHoldsAfterCount)
{
    if (answer.startsWith(QLatin1String("Version@")))
        return ReturnReply::TryAgain;
    if (answer.startsWith(QLatin1String("Resumed@")) && logHoldsAfterCount)
        return ReturnReply::Back;
    return ReturnReply::Refused;
}

JoinLoss onJoinLoss(const JoinLossFacts &f)
{
    // The other side closes after the call (the host ends its network once its game is over),
    // or after its Cancel of a game not yet begun, whose line the pump has still to hand over:
    // no loss. In a game only a lying host sends "Cancelled", and its close is a loss.
    if (f.callMade || (f.cancelQueued && f.stage == Stage::Lobby))
        return JoinLoss::Nothing;
    switch (f.state) {
    case JoinState::Seated:
        return f.finalScoreShown ? JoinLoss::Nothing : JoinLoss::Lose;
    case JoinState::Away:
    case JoinState::Returning:
        return f.finalScoreShown ? JoinLoss::Nothing : JoinLoss::ReturnAgain;
    case JoinState::Greeting:
        // Lost before this machine held its secret: a host whose seats are all taken, a
        // handshake broken on the way.
        return JoinLoss::AttemptFailed;
    case JoinState::Empty:
        return f.code == 102 || f.code == 103 ? JoinLoss::AttemptRefused : JoinLoss::Nothing;
    }
    return JoinLoss::Nothing;
}

HandshakeSetting onHandshakeSetting(JoinState state)
{
    switch (state) {
    case JoinState::Greeting:
        return HandshakeSetting::AttemptFailed;
    case JoinState::Seated:
    case JoinState::Away:
    case JoinState::Returning:
        return HandshakeSetting::Take;
    case JoinState::Empty:
        break;
    }
    return HandshakeSetting::Skip;
}

JoinTimeout onJoinTimeout(JoinState state)
{
    switch (state) {
    case JoinState::Greeting:
        // No game window is this join's before its secret: whatever window is open (a
        // finished game's) keeps no attempt alive.
        return JoinTimeout::AttemptFailed;
    case JoinState::Returning:
        return JoinTimeout::ReturnAgain;
    case JoinState::Empty:
    case JoinState::Seated:
    case JoinState::Away:
        break;
    }
    return JoinTimeout::Nothing;
}

} // namespace net
