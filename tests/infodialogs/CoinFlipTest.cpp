// The first-player announcement: heads or tails by the message, the message at 1.5 s, the
// close at 5 s or on a press (never on a key), the frame left at 2.0 s, a missing movie,
// and the theme's frame. The timers are driven through their slots.
#include "board/BoardSounds.h"
#include "framework/Paths.h"
#include "framework/PictureStore.h"
#include "infodialogs/frmCoinFlip.h"
#include "support/DialogFixture.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTimer>

namespace {
class CoinFlipTest : public testsupport::DialogFixture {};
}

TEST_F(CoinFlipTest, TheMessagesFirstThreeLettersChooseHeadsOrTails)
{
    struct Case {
        const char *message;
        bool heads;
    };
    const Case cases[] = {{"You get to play first.", true},   {"Computer #2 gets to play first.", false},
                          {"YOU get to play first.", true},   {"Youngblood gets to play first.", true},
                          {"Yo", false},                      {"", false}};
    for (const Case &c : cases) {
        Module1::CoinFlipMessage = QString::fromLatin1(c.message);
        frmCoinFlip flip(w);
        EXPECT_EQ(flip.movie(), c.heads ? mHeads() : mTails()) << c.message;
        ASSERT_NE(flip.movie(), nullptr);
        EXPECT_EQ(flip.movie()->state(), QMovie::Running);
        EXPECT_EQ(flip.StaticText1->text(), QString::fromLatin1(c.message));
        EXPECT_TRUE(flip.StaticText1->isHidden()) << "hidden until 1.5 s";
    }
}

TEST_F(CoinFlipTest, TheTextShowsAt1Point5SecondsAndTheWindowClosesAt5SecondsOrOnAPress)
{
    Module1::CoinFlipMessage = QStringLiteral("Computer #1 gets to play first.");
    // By its timers: 1.5 s shows the text, 5 s closes; keys do nothing before.
    bool answered = openAndAnswer([] { frmCoinFlip::ShowModal(); }, [](QWidget *modal) {
        auto *flip = qobject_cast<frmCoinFlip *>(modal);
        ASSERT_TRUE(flip);
        EXPECT_TRUE(flip->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(flip->size(), QSize(436, 269));
        EXPECT_TRUE(flip->Timer3->isSingleShot() && flip->Timer3->isActive());
        EXPECT_EQ(flip->Timer3->interval(), 1500);
        EXPECT_TRUE(flip->Timer2->isSingleShot() && flip->Timer2->isActive());
        EXPECT_EQ(flip->Timer2->interval(), 5000);
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(flip, key);
        EXPECT_TRUE(flip->isVisible()) << "keys do nothing";
        // Another window coming forward leaves it up.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(flip, &deactivate);
        EXPECT_TRUE(flip->isVisible());
        flip->Timer3_Action();
        EXPECT_TRUE(flip->StaticText1->isVisible());
        EXPECT_EQ(flip->StaticText1->geometry(), QRect(20, 229, 396, 20));
        flip->Timer2_Action();
    });
    EXPECT_TRUE(answered);
    // A press closes it at once, before the text has appeared.
    answered = openAndAnswer([] { frmCoinFlip::ShowModal(); }, [](QWidget *modal) {
        auto *flip = qobject_cast<frmCoinFlip *>(modal);
        EXPECT_TRUE(flip->StaticText1->isHidden());
        QTest::mouseClick(flip, Qt::LeftButton, {}, QPoint(5, 250));
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CoinFlipTest, AMovieEndingAfterTheTextRestsOnItsFrameAtTwoSeconds)
{
    EXPECT_EQ(frmCoinFlip::frameAtTime(QList<int>(25, 100), 2000), 20);
    EXPECT_EQ(frmCoinFlip::frameAtTime({500, 1000, 1000}, 2000), 2);
    EXPECT_EQ(frmCoinFlip::frameAtTime({100, 100}, 2000), 1) << "a short movie keeps its last frame";
    Module1::CoinFlipMessage = QStringLiteral("You get to play first.");
    frmCoinFlip flip(w);
    // The window closes itself 5 s after it was made; a busy machine can take longer than that
    // to play the movie through below, and a closed window leaves its movie where it stopped.
    flip.Timer2->stop();
    QMovie *movie = flip.movie();
    ASSERT_TRUE(movie);
    movie->stop();
    movie->jumpToFrame(24);
    flip.MoviePlayer1_Stop();
    EXPECT_EQ(movie->currentFrameNumber(), 24) << "before the text shows, the movie stays where it stopped";
    flip.show();
    flip.Timer3_Action();
    flip.MoviePlayer1_Stop();
    EXPECT_EQ(movie->currentFrameNumber(), 20);
    EXPECT_EQ(flip.MoviePlayer1->pixmap().toImage(), movie->currentImage().convertToFormat(
                                                         flip.MoviePlayer1->pixmap().toImage().format()));
    // The real end of the movie reaches the same handler.
    movie->jumpToFrame(0);
    movie->start();
    ASSERT_TRUE(testsupport::waitUntil([movie] { return movie->state() == QMovie::NotRunning; }, 8000));
    ASSERT_TRUE(testsupport::waitUntil([movie] { return movie->currentFrameNumber() == 20; }, 2000));
}

TEST_F(CoinFlipTest, OnceAFlipHasPlayedItsMovieKeepsOnlyTheFrameAtRest)
{
    Module1::CoinFlipMessage = QStringLiteral("You get to play first.");
    QList<QPixmap> frames;
    int rest = -1;
    const bool answered = openAndAnswer([] { frmCoinFlip::ShowModal(); }, [&](QWidget *modal) {
        auto *flip = qobject_cast<frmCoinFlip *>(modal);
        QMovie *movie = flip->movie();
        ASSERT_TRUE(movie);
        // Every frame played, as the movie has them once it has run to its end.
        movie->stop();
        for (int k = 0; k < movie->frameCount(); ++k) {
            ASSERT_TRUE(movie->jumpToFrame(k));
            frames.append(movie->currentPixmap());
        }
        flip->Timer3_Action();
        flip->MoviePlayer1_Stop();
        rest = movie->currentFrameNumber();
        flip->Timer2_Action();
    });
    ASSERT_TRUE(answered);
    ASSERT_EQ(frames.size(), 25);
    ASSERT_EQ(rest, 20);
    QMovie *movie = mHeads();
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    // The movie shares no frame with the list any more but the one it rests on.
    for (int k = 0; k < frames.size(); ++k)
        if (k != rest) {
            EXPECT_TRUE(frames[k].isDetached()) << "frame " << k << " is still held";
        }
    EXPECT_EQ(movie->currentPixmap().cacheKey(), frames[rest].cacheKey());
    // The next announcement plays it again from its first frame, to its resting frame.
    frmCoinFlip again(w);
    EXPECT_EQ(again.movie(), movie);
    EXPECT_EQ(movie->state(), QMovie::Running);
    // (Starting shows the frame after the one jumped to at once.)
    ASSERT_LE(movie->currentFrameNumber(), 1);
    EXPECT_EQ(movie->currentImage(), frames[movie->currentFrameNumber()].toImage());
    movie->stop();
    for (int k = 1; k < frames.size(); ++k)
        ASSERT_TRUE(movie->jumpToFrame(k));
    again.show();
    again.Timer3_Action();
    again.MoviePlayer1_Stop();
    EXPECT_EQ(movie->currentFrameNumber(), rest);
    EXPECT_EQ(movie->currentImage(), frames[rest].toImage());
}

TEST_F(CoinFlipTest, WithoutItsMovieTheTextAndTheTimersStillWork)
{
    QTemporaryDir empty;
    framework::overrideExecutableFolder(empty.filePath(QStringLiteral("bin")));
    Module1::CoinFlipMessage = QStringLiteral("You get to play first.");
    const bool answered = openAndAnswer([] { frmCoinFlip::ShowModal(); }, [](QWidget *modal) {
        auto *flip = qobject_cast<frmCoinFlip *>(modal);
        EXPECT_EQ(flip->movie(), nullptr);
        flip->Timer3_Action();
        EXPECT_TRUE(flip->StaticText1->isVisible());
        flip->MoviePlayer1_Stop();
        flip->Timer2_Action();
    });
    framework::overrideExecutableFolder(QString());
    EXPECT_TRUE(answered);
}

TEST_F(CoinFlipTest, TheThemeGivesItsBackgroundAndAFrameWithoutABottomEdge)
{
    auto piece = [](const char *name) { return framework::pictureNamed(QString::fromLatin1(name)); };
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "theme hidden" : "theme shown");
        hideTheme(hidden);
        Module1::CoinFlipMessage = QStringLiteral("Computer #3 gets to play first.");
        frmCoinFlip flip(w);
        EXPECT_EQ(flip.autoFillBackground(), !hidden);
        if (!hidden) {
            EXPECT_EQ(flip.palette().color(QPalette::Window), QColor(196, 219, 147));
        }
        if (!hidden) {
            flip.Timer3_Action();
            flip.movie()->stop();
            flip.movie()->jumpToFrame(20);
            flip.MoviePlayer1->setPixmap(flip.movie()->currentPixmap());
            screenshot(&flip, QStringLiteral("frmCoinFlip"));
            flip.StaticText1->hide();
        }
        flip.movie()->stop();
        flip.MoviePlayer1->clear();
        const QImage shot = flip.grab().toImage();
        const QImage ul = piece("bUpperLeft"), left = piece("bLeftCenter"), right = piece("bRightCenter");
        EXPECT_EQ(shot.pixelColor(3, 3) == ul.pixelColor(3, 3), !hidden);
        EXPECT_EQ(shot.pixelColor(0, 268) == left.pixelColor(0, 268 % left.height()), !hidden)
            << "the left edge runs to the bottom";
        EXPECT_EQ(shot.pixelColor(435, 268) == right.pixelColor(right.width() - 1, 268 % right.height()), !hidden);
        EXPECT_NE(shot.pixelColor(200, 268), piece("bBottomCenter").pixelColor(200 % piece("bBottomCenter").width(),
                                                                                 piece("bBottomCenter").height() - 1))
            << "no bottom edge";
    }
}
