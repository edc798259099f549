#include "net/frmDropped.h"

#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "setup/frmMain.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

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

// End Game on a client that has lost its host: its game ends here and now, on the board it
// holds (with the merger whose bonuses it was paid carried out), the set-up window is reset,
// and the window goes.
void endGameWithoutHost(frmHostDropped *dialog)
{
    frmMain &f = frmMain::get();
    // A client whose game has not begun has nothing to score: its window simply closes.
    if (f.netStage() == net::Stage::Lobby) {
        dialog->Close();
        f.endLobby(QStringLiteral("You ended the game before it began."), 1);
        return;
    }
    f.NetworkGameHadConnection = false;
    f.Timer2->stop();
    if (Window1 *w = Window1::current()) {
        w->finishMergersHere();
        w->CallGame(false);
    }
    f.ReEnableForm();
    dialog->Close();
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
    // The host's End Game: the seats away are given up and the game is called once the seats
    // still here have played out what they owe it (Window1::forceCall); this window stays
    // until then, saying what the call waits for, and goes when it is made.
    Window1 *w = Window1::current();
    if (!w)
        frmMain::get().ReEnableForm();
    if (!w || w->forceCall())
        Close();
}

void frmClientDropped::holdEndGame(const QString &why)
{
    PushButton1->setEnabled(false);
    if (why.isEmpty() || (reasonLabel && reasonLabel->text() == why))
        return;
    if (!reasonLabel)
        reasonLabel = noteLabelFor(this, QStringLiteral("Reason"));
    reasonLabel->setText(why);
    layOut();
}

void frmClientDropped::layOut()
{
    const QRect label = StaticText1->geometry();
    int top = label.bottom() + 7;
    int grown = 0;
    for (QLabel *under : {reasonLabel, noteLabel}) {
        if (!under)
            continue;
        const int height = under->heightForWidth(label.width());
        under->setGeometry(label.left(), top, label.width(), height);
        top += height + 7;
        grown += height + 7;
    }
    PushButton1->move(349, 53 + grown);
    PushButton2->move(20, 53 + grown);
    setFixedSize(449, 95 + grown);
}

namespace {

// A name as one line of plain text: what would break the line (a line feed from the wire, a
// tab) shows as a space, and a name wider than the note is elided, so that however the away
// players named themselves the note stays a few lines high and End Game on the screen.
QString oneLineName(QString name, const QFontMetrics &metrics, int width)
{
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u' ';
    return metrics.elidedText(name, Qt::ElideRight, width);
}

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
        names << oneLineName(name, metrics, label.width());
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
    endGameWithoutHost(this);
}
