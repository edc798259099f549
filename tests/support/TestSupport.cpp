/*
 * Helpers shared by the tests. resetModule1 rebuilds the program-wide state. The others let a test
 * drive code that opens modal windows without blocking. answerNextModal, answerNextPopup,
 * MessageBoxRecorder and ModalWatcher each poll on a 5 ms timer, which fires inside whatever event
 * loop the modal call runs, so they must be set up before that call. waitUntil pumps events in
 * short rounds, so those timers and socket signals keep running while a test waits.
 */
#include "support/TestSupport.h"
#include "framework/BevelButton.h"
#include "infodialogs/frmGrowth.h"
#include "model/Module1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

void resetModule1(qint64 columns)
{
    using namespace Module1;
    sep = QStringLiteral("@");
    EOL = QStringLiteral("\r");
    // A fixed seed, set before the new generator is made.
    framework::Random::seedAllGenerators(12345);
    r = framework::makeRef<framework::Random>();
    UsedTiles.clear();
    pBurns = {};
    myINI.reset();
    GlobalErrorLocation.clear();
    UrbanRenewal.clear();
    CoinFlipMessage.clear();
    gSavedPreDraw.clear();
    BoardColumnCount = columns;
    gZoningLimit = 10;
    CurrentPlayer = 4;
    NumberOfPlayers = 4;
    GameType = 0;
    GameLevel = 2;
    NetThreadIsUp = 0;
    StockBought = 0;
    AboutBoxTab = 0;
    gSavedFirstPlayer = -1;
    GameOver = false;
    GameIsUp = false;
    isHost = true;
    netFlag = true;
    StopPlay = false;
    ShowFinalScoreFlag = false;
    HumanHoldStock = false;
    WriteLogFlag = false;
    UseTimeStamps = false;
    SaveLogsAsHTML = false;
    floatlogup = false;
    gSavedIsSavedStartupGame = false;
    CreateCompanies();
    for (int seat = 1; seat <= 4; ++seat) {
        auto player = framework::makeRef<OtherPlayers>();
        player->Type = seat == 4 ? 4 : 1;
        player->Name = seat == 4 ? QStringLiteral("You") : QStringLiteral("Computer #%1").arg(seat);
        gOtherPlayers[seat] = player;
    }
}

void deleteTopLevels(const QString &objectName)
{
    // Guarded pointers are collected first. Deleting one window can delete others on the list, and
    // QPointer turns those into null, so they are skipped and never deleted twice.
    QList<QPointer<QWidget>> tops;
    for (QWidget *top : QApplication::topLevelWidgets())
        tops.append(top);
    for (const QPointer<QWidget> &top : tops)
        if (top && top->objectName() == objectName)
            delete top.data();
}

void answerGameModal(const std::function<int(int count)> &pick)
{
    QWidget *modal = QApplication::activeModalWidget();
    // With no modal up this returns at once, so callers can call it on every poll.
    if (!modal || !modal->isVisible())
        return;
    if (modal->objectName() == QStringLiteral("frmCoinFlip")) {
        QTest::mouseClick(modal, Qt::LeftButton);
        return;
    }
    QList<framework::BevelButton *> companies;
    // Only enabled, visible company buttons count, so pick's index maps onto companies that can be
    // chosen. With three enabled, pick(3) returning 1 clicks the second of them.
    for (auto *b : modal->findChildren<framework::BevelButton *>(QStringLiteral("BevelButton1")))
        if (b->isEnabled() && b->isVisible())
            companies.append(b);
    if (!companies.isEmpty()) {
        QTest::mouseClick(companies[pick(int(companies.size()))], Qt::LeftButton);
        return;
    }
    // A dialog is ended through done(0), which returns 0 from its exec; any other modal widget is
    // closed.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->done(0);
    else
        modal->close();
}

void closeNextGrowthChart(int *company)
{
    answerNextModal([company](QWidget *dialog) {
        auto *chart = qobject_cast<frmGrowth *>(dialog);
        // On failure ASSERT_TRUE leaves the lambda, so a wrong dialog is not clicked. Otherwise
        // the menu's zero-based value plus one is reported: entry 0 means company 1.
        ASSERT_TRUE(chart) << dialog->objectName().toStdString();
        *company = chart->menuValue() + 1;
        chart->PushButton1->click();
    });
}

namespace {

// Runs `answer` on the first visible widget that `find` gives, polled every few milliseconds.
void answerNext(QWidget *(*find)(), std::function<void(QWidget *)> answer)
{
    // The timer is parented to the application, so it outlives the caller's scope, and it deletes
    // itself once it has answered.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, answer] {
        QWidget *widget = find();
        // A widget found but not yet shown is left for a later tick.
        if (!widget || !widget->isVisible())
            return;
        // Stopped before answer runs, so the widget is answered only once even if answer spins the
        // event loop.
        timer->stop();
        timer->deleteLater();
        answer(widget);
    });
    timer->start();
}

} // namespace

void answerNextModal(std::function<void(QWidget *)> answer)
{
    answerNext(&QApplication::activeModalWidget, std::move(answer));
}

void answerNextPopup(std::function<void(QWidget *)> answer)
{
    answerNext(&QApplication::activePopupWidget, std::move(answer));
}

void chooseFile(QFileDialog *dialog, const QString &path)
{
    if (QWidget *focused = dialog->focusWidget())
        focused->clearFocus();
    dialog->selectFile(path);
    // The dialog may add its default suffix.
    EXPECT_EQ(dialog->selectedFiles().value(0).left(path.size()), path) << "the file dialog did not take the name";
}

struct MessageBoxRecorder::Impl {
    QTimer timer;
    QStringList texts;
    QList<QStringList> buttons;
    QList<QMessageBox::Icon> icons;
};

MessageBoxRecorder::MessageBoxRecorder() : d(new Impl)
{
    d->timer.setInterval(5);
    // Each tick records a visible message box's text, its visible button captions and its icon,
    // then ends the box with done(0). The three lists stay parallel, one entry per box.
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        d->texts.append(box->text());
        QStringList captions;
        for (QAbstractButton *b : box->buttons())
            if (b->isVisible())
                captions.append(b->text());
        d->buttons.append(captions);
        d->icons.append(box->icon());
        box->done(0);
    });
    d->timer.start();
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // The timer lives in Impl, so deleting Impl ends the recording.
    delete d;
}

QStringList MessageBoxRecorder::texts() const
{
    return d->texts;
}

QList<QStringList> MessageBoxRecorder::buttons() const
{
    return d->buttons;
}

QList<QMessageBox::Icon> MessageBoxRecorder::icons() const
{
    return d->icons;
}

struct ModalWatcher::Impl {
    QTimer timer;
    bool seen = false;
};

ModalWatcher::ModalWatcher() : d(new Impl)
{
    // Every modal found is hidden. Once one has been seen, sawModal stays true for the watcher's
    // whole life.
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            d->seen = true;
            modal->hide();
        }
    });
    d->timer.start(5);
}

ModalWatcher::~ModalWatcher()
{
    delete d;
}

bool ModalWatcher::sawModal() const
{
    return d->seen;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // A condition that already holds returns true without entering the event loop.
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // A local loop that quits after 2 ms processes pending events without a busy spin. With
        // timeoutMs 5000, that means roughly 2500 rounds at most.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace testsupport
