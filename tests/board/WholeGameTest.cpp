// Plays one whole single-player game through the running game window (the local player
// lays its first playable tile each turn and ends the turn; every dialog is answered with
// its first choice), with sounds on, both coin-flip movies loaded and an explosion shown,
// and reports the resident memory's high-water mark. Slow, so it runs only when
// TALLORN_WHOLE_GAME is set (under Xvfb for the desktop's own figures).
#include "BoardFixture.h"
#include "board/BoardSounds.h"
#include "framework/BevelButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QSlider>
#include <QElapsedTimer>
#include <QTimer>

namespace {

qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Answers whatever modal window is up with its first choice.
void answerModals()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
        return;
    }
    for (auto *button : modal->findChildren<framework::BevelButton *>())
        if (button->isVisible() && button->isEnabled() && button->width() > 60) {
            button->click();
            return;
        }
    for (auto *button : modal->findChildren<QPushButton *>())
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    modal->close();
}

} // namespace

TEST(WholeGame, ResidentMemoryAfterAWholeGameWithSoundsMoviesAndAnExplosion)
{
    if (qEnvironmentVariableIsEmpty("TALLORN_WHOLE_GAME"))
        GTEST_SKIP() << "TALLORN_WHOLE_GAME is not set";
    frmMain::get().Slider1->setValue(0);
    testsupport::resetModule1(24);
    MenuBar1::get().mnuUseSounds->setChecked(true);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, answerModals);
    answerer.start(20);
    Window1 *w = Window1::create();
    for (QMovie *movie : {mHeads(), mTails()}) {
        ASSERT_NE(movie, nullptr);
        for (int f = 0; f < movie->frameCount(); ++f)
            movie->jumpToFrame(f);
    }
    bool exploded = false;
    int turns = 0;
    QElapsedTimer clock;
    clock.start();
    while (!Module1::GameOver && clock.elapsed() < 240000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Module1::CurrentPlayer != 4 || Module1::NetThreadIsUp != 0)
            continue;
        if (w->human->CurrentPhase == 1 && !w->human->AllTilesBad) {
            qint64 tile = 0;
            for (qint64 t : w->human->Tiles)
                if (w->CheckValidPlay(t) < 20) {
                    tile = t;
                    break;
                }
            if (tile > 0)
                w->HandleHumanPlay(tile);
            else
                w->human->CurrentPhase = 2;
            if (!exploded && !w->mainBoardPict.isNull()) {
                Explosion e;
                e.Background = w->mainBoardPict.copy(0, 0, 50, 50);
                e.CurrentFrame = 22;
                w->myExplosions.append(e);
                w->Timer5->start();
                if (framework::Sound *sound = boom())
                    sound->Play();
                exploded = true;
            }
        } else if (w->PushButton3->isEnabled() && turns > 40) {
            w->PushButton3->click();
        } else if (w->PushButton2->isEnabled()) {
            w->PushButton2->click();
            ++turns;
        }
    }
    const qint64 hwm = statusKb("VmHWM:");
    std::printf("whole game: %d local turns, game over %d, VmHWM %lld kB\n", turns, int(Module1::GameOver), hwm);
    EXPECT_TRUE(exploded);
    EXPECT_GT(turns, 10);
    EXPECT_LE(hwm, 80 * 1024);
}
