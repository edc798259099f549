// The final-score window's two views (the board thumbnail or the copy of the log), the
// debug-log block that Show Log and Close append, and Close, which ends the game.
#include "score/frmFinalScore.h"
#include "framework/BevelButton.h"
#include "framework/DebugLog.h"
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "setup/frmMain.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Runs `body`; a failure is reported under the cascade name `name` and the caller carries
// on, so an unwritable debug log never keeps the player in the final score.
template <class F>
void reportAndGoOn(const QString &name, F &&body)
{
    try {
        body();
    } catch (framework::RuntimeException &e) {
        try {
            RuntimeExceptionPlus::Cascade(e, name);
        } catch (framework::RuntimeException &cascaded) {
            framework::reportUnhandled(cascaded);
        }
    }
}

} // namespace

Window1 *frmFinalScore::gameWindow() const
{
    return game.data();
}

void frmFinalScore::Canvas1_Paint(QPainter &g)
{
    if (pGame.isNull())
        return;
    // The whole board squeezed into 300 x 200, whatever the column count.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, 300, 200), pGame, QRect(0, 0, int(Module1::BoardColumnCount * 50), 400));
}

void frmFinalScore::PushButton3_Action()
{
    EditField1->hide();
    Canvas1->show();
    btnExport->setText(QStringLiteral("Save Picture"));
    btnExport->show();
    PushButton3->setEnabled(false);
    PushButton2->setEnabled(true);
}

void frmFinalScore::appendDebugBlock()
{
    // The game window's log while that window exists; once a received call of the game has
    // closed it, this window's own copy.
    const QString log = game ? game->GameLogText() : logCopy;
    if (!framework::appendToDebugLog(QString(54, QLatin1Char('*')) + Module1::EOL + log + Module1::EOL))
        framework::raiseNilObject("log.wri");
}

void frmFinalScore::PushButton2_Action()
{
    Module1::GlobalErrorLocation = QStringLiteral("frmFinalScore_GameLog");
    if (Module1::WriteLogFlag)
        reportAndGoOn(QStringLiteral("frmFinalScore.Pushbutton2_Action"), [this] { appendDebugBlock(); });
    EditField1->show();
    Canvas1->hide();
    btnExport->setText(QStringLiteral("Export Log"));
    btnExport->show();
    PushButton2->setEnabled(false);
    PushButton3->setEnabled(true);
}

void frmFinalScore::BevelButton4_Action()
{
    PressCloseButton();
}

void frmFinalScore::PressCloseButton()
{
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmFinalScore_Close");
    if (WriteLogFlag)
        reportAndGoOn(QStringLiteral("frmFinalScore.Pushbutton1_Action"), [this] { appendDebugBlock(); });
    UrbanRenewal.clear();
    // Only this game's window, and only while it exists; its Close event brings the set-up
    // window back (a window already closed by a received call runs no Close effect again).
    if (game)
        game->close();
    // A game called by another machine ran its Close effects at the call but left the
    // set-up window hidden under the ranking: with no game running, it comes back now.
    if (!Window1::current() && frmMain::exists())
        frmMain::get().show();
    closing = true;
    close();
}

bool frmFinalScore::Event_KeyDown(const QString &)
{
    return false;
}

void frmFinalScore::keyPressEvent(QKeyEvent *event)
{
    framework::guarded([&] { Event_KeyDown(event->text()); });
    QMainWindow::keyPressEvent(event);
}

void frmFinalScore::closeEvent(QCloseEvent *event)
{
    // No close box: only Close ends the game, so any other close request is refused.
    if (!closing) {
        event->ignore();
        return;
    }
    event->accept();
}

bool frmFinalScore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Content && event->type() == QEvent::Paint && !backdrop.isNull()) {
        QPainter g(Content);
        g.drawImage(0, 0, backdrop);
    }
    return QMainWindow::eventFilter(watched, event);
}
