#include "net/frmDropped.h"

#include "framework/Guard.h"
#include "framework/PlainText.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmCoinFlip.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"
#include "stockdialogs/frmStockTrade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {
QPointer<frmClientDropped> clientDropped;
QPointer<frmHostDropped> hostDropped;

QFont systemFont12()
{
    QFont f;
    f.setPixelSize(12);
    return f;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, QRect at)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setFont(systemFont12());
    b->setAutoDefault(false);
    return b;
}

QLabel *noteLabelFor(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(systemFont12());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->show();
    return label;
}

// What End Game does with a window standing over the game: the way it closes as its own
// Cancel would, or none when it cannot be closed so (a choice the game still waits for, a
// window of a kind it does not know). Closing only asks the window's loop to end: its opener
// goes on once this press is over (into a game that has ended, or, on the host, one whose call
// is held), never under it.
std::function<void()> cancelOf(QWidget *modal, bool gameOver)
{
    if (auto *buy = qobject_cast<frmBuyStock *>(modal))
        return [buy] { buy->PushButton1->click(); }; // Cancel: nothing bought
    if (auto *trade = qobject_cast<frmStockTrade *>(modal))
        return [trade] { trade->BevelButton3->click(); }; // Done: the shares not sold or traded kept
    if (auto *choice = qobject_cast<ChoiceDialog *>(modal)) {
        // A company to found or a merger's survivor: the game waits for the choice, unless it
        // has ended, when the choice changes nothing.
        if (!gameOver)
            return {};
        return [choice] { choice->Close(); };
    }
    if (auto *flip = qobject_cast<frmCoinFlip *>(modal))
        return [flip] { flip->close(); };
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return [box] {
            QAbstractButton *button = box->escapeButton();
            if (!button && box->buttons().size() == 1)
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->done(0);
        };
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        return [dialog] { dialog->reject(); };
    return {};
}

} // namespace

DroppedWindow::DroppedWindow(const QString &name, QSize size)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tallorn Network Issue"));
    setFixedSize(size);
}

void DroppedWindow::Close()
{
    closing = true;
    close();
}

void DroppedWindow::closeEvent(QCloseEvent *event)
{
    if (!closing) {
        event->ignore();
        return;
    }
    event->accept();
}

bool DroppedWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked)
        climbOverModal();
    return QWidget::event(event);
}

void DroppedWindow::climbOverModal()
{
    QWindow *own = windowHandle();
    QWindow *modal = QGuiApplication::modalWindow();
    if (!own || !modal || modal == own || own->isAncestorOf(modal, QWindow::IncludeTransients))
        return;
    // Qt blocks no window that is a transient of the newest modal window; the window manager
    // keeps a transient above its parent. When that window goes, the link goes with it, and a
    // modal window still open under it blocks this one again, which climbs over that one.
    own->setTransientParent(modal);
    connect(modal, &QWindow::visibleChanged, this, [this, modal](bool visible) {
        QWindow *window = windowHandle();
        if (!visible && window && window->transientParent() == modal)
            window->setTransientParent(nullptr);
    });
}

QWidget *net::closeGameWindows(bool gameOver)
{
    QList<std::function<void()>> cancels;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->isModal() || qobject_cast<DroppedWindow *>(top))
            continue;
        std::function<void()> cancel = cancelOf(top, gameOver);
        // Nothing closes unless everything can.
        if (!cancel)
            return top;
        cancels << cancel;
    }
    for (const std::function<void()> &cancel : cancels)
        cancel();
    return nullptr;
}

bool DroppedWindow::closeGameWindows(bool gameOver)
{
    // A press either ends the game or says why not.
    QWidget *first = net::closeGameWindows(gameOver);
    if (!first) {
        sayCloseFirst({});
        return true;
    }
    const QString title = first->windowTitle();
    sayCloseFirst(qobject_cast<ChoiceDialog *>(first)
                      ? QStringLiteral("First choose in the \"%1\" window; then End Game ends the game.").arg(title)
                      : QStringLiteral("First close the \"%1\" window; then End Game ends the game.").arg(title));
    // The line goes with the window it names: it says nothing true once that has closed.
    if (QWindow *named = first->windowHandle()) {
        disconnect(closeFirstWatch);
        closeFirstWatch = connect(named, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) {
                disconnect(closeFirstWatch);
                sayCloseFirst({});
            }
        });
    }
    return false;
}

void DroppedWindow::sayCloseFirst(const QString &text)
{
    if (text.isEmpty() && !closeFirstLabel)
        return;
    if (!closeFirstLabel)
        closeFirstLabel = noteLabelFor(this, QStringLiteral("CloseFirst"));
    if (closeFirstLabel->text() == text)
        return;
    closeFirstLabel->setText(text);
    closeFirstLabel->setVisible(!text.isEmpty());
    layOut();
}

frmClientDropped::frmClientDropped() : DroppedWindow(QStringLiteral("frmClientDropped"), QSize(449, 95))
{
    StaticText1 = new QLabel(QStringLiteral("Lost connection to client. Attempting to reconnect...."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 14, 409, 20);
    StaticText1->setFont(systemFont12());
    PushButton1 = button(this, QStringLiteral("PushButton1"), QStringLiteral("End Game"), QRect(349, 53, 80, 22));
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });
    // Never enabled: it has no action.
    PushButton2 = button(this, QStringLiteral("PushButton2"), QStringLiteral("Convert Player To Computer Controlled"),
                         QRect(20, 53, 263, 22));
    PushButton2->setEnabled(false);
    PushButton2->setDefault(true);
}

frmClientDropped *frmClientDropped::get()
{
    if (!clientDropped || clientDropped->isClosing()) {
        clientDropped = new frmClientDropped();
        clientDropped->show();
    }
    return clientDropped;
}

frmClientDropped *frmClientDropped::current()
{
    return clientDropped && !clientDropped->isClosing() ? clientDropped.data() : nullptr;
}

void frmClientDropped::PushButton1_Action()
{
    // The host's End Game: the game's windows close as their Cancel would, the seats away are
    // given up and the game is called once the seats still here have played out what they owe
    // it (Window1::forceCall); this window stays until then, saying what the call waits for,
    // and goes when it is made. A later press, while a connected seat holds the call, asks
    // whether to end the game without it.
    Window1 *w = Window1::current();
    if (!w) {
        frmMain::get().ReEnableForm();
        Close();
        return;
    }
    if (!closeGameWindows(w->finished()))
        return;
    // A later press asks a question, whose loop may see the call made and this window closed
    // and deleted (makeHeldCall) before the answer returns here.
    QPointer<frmClientDropped> self(this);
    if (w->forceCall(this) && self)
        Close();
}

void frmClientDropped::holdEndGame(const CallReason &why, bool endGameOn)
{
    PushButton1->setEnabled(endGameOn);
    shownReason = why;
    if (why.kind == CallReason::Kind::None)
        return;
    if (!reasonLabel)
        reasonLabel = noteLabelFor(this, QStringLiteral("Reason"));
    // The name as the player reads it: on one line, however its machine wrote it.
    const QFontMetrics metrics(reasonLabel->font());
    const int width = StaticText1->width();
    const QString text = Window1::heldCallText(
        why, [&](const QString &name) { return framework::oneLineName(name, metrics, width); });
    if (reasonLabel->text() == text)
        return;
    reasonLabel->setText(text);
    layOut();
}

bool frmClientDropped::shows(const CallReason &why, bool endGameOn) const
{
    return shownReason == why && PushButton1->isEnabled() == endGameOn;
}

int DroppedWindow::stackUnderLabel(std::initializer_list<QLabel *> lines)
{
    const QRect label = StaticText1->geometry();
    int top = label.bottom() + 7;
    int grown = 0;
    for (QLabel *under : lines) {
        if (!under || under->isHidden())
            continue;
        const int height = under->heightForWidth(label.width());
        under->setGeometry(label.left(), top, label.width(), height);
        top += height + 7;
        grown += height + 7;
    }
    return grown;
}

void frmClientDropped::layOut()
{
    const int grown = stackUnderLabel({reasonLabel, closeFirstLabel, noteLabel});
    PushButton1->move(349, 53 + grown);
    PushButton2->move(20, 53 + grown);
    setFixedSize(449, 95 + grown);
}

namespace {

// "Ann", "Ann and Bart", "Ann, Bart and Cleo".
QString listOf(const QStringList &names)
{
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

} // namespace

bool frmClientDropped::noteKnock(const QStringList &awayNames)
{
    if (!noteLabel)
        noteLabel = noteLabelFor(this, QStringLiteral("Note"));
    // The host cannot know whose program knocked (a "Join" carries no name): the note names
    // every player away at the knock, and says what the host can do about it.
    const QRect label = StaticText1->geometry();
    const QFontMetrics metrics(noteLabel->font());
    QStringList names;
    for (const QString &name : awayNames)
        names << framework::oneLineName(name, metrics, label.width());
    const QString text = QStringLiteral("A new program asked to join while %1 %2 away. A program that was closed "
                                        "and started again cannot take its seat back; if a player who is away is "
                                        "not coming back, End Game ends the game.")
                             .arg(listOf(names), names.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    if (text == noteLabel->text())
        return false;
    noteLabel->setText(text);
    // Just below the label and as wide; the buttons move down by the note's height and a gap.
    layOut();
    return true;
}

frmHostDropped::frmHostDropped() : DroppedWindow(QStringLiteral("frmHostDropped"), QSize(457, 88))
{
    StaticText1 = new QLabel(QStringLiteral("Lost connection to host. Attempting to reconnect..."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 14, 417, 20);
    StaticText1->setFont(systemFont12());
    PushButton1 = button(this, QStringLiteral("PushButton1"), QStringLiteral("End Game"), QRect(357, 46, 80, 22));
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });
}

frmHostDropped *frmHostDropped::get()
{
    if (!hostDropped || hostDropped->isClosing()) {
        hostDropped = new frmHostDropped();
        hostDropped->show();
    }
    return hostDropped;
}

frmHostDropped *frmHostDropped::current()
{
    return hostDropped && !hostDropped->isClosing() ? hostDropped.data() : nullptr;
}

void frmHostDropped::PushButton1_Action()
{
    // End Game on a client that has lost its host: its game ends here and now, as a refused
    // return ends it, and this window goes.
    frmMain::get().endGameAlone({}, QStringLiteral("You ended the game before it began."), 1);
}

void frmHostDropped::layOut()
{
    const int grown = stackUnderLabel({closeFirstLabel});
    PushButton1->move(357, 46 + grown);
    setFixedSize(457, 88 + grown);
}
