// The floating game log: its controls, its place in game.ini, and its newest lines brought
// into view whenever its text changes.
#include "score/frmLogFloat.h"
#include "app/iniClass.h"
#include "framework/Anchors.h"
#include "framework/Guard.h"
#include "framework/LogScroll.h"
#include "framework/Numeric.h"
#include "gamewindow/ControlKinds.h"
#include "model/Module1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>

namespace {
QPointer<frmLogFloat> openWindow;
const QString kSection = QStringLiteral("FloatLog");
} // namespace

frmLogFloat *frmLogFloat::get()
{
    if (!openWindow)
        openWindow = new frmLogFloat();
    return openWindow.data();
}

frmLogFloat *frmLogFloat::current()
{
    return openWindow.data();
}

frmLogFloat::frmLogFloat() : QWidget(nullptr)
{
    Layout();
    CreateControls();
    Event_Open();
}

frmLogFloat::~frmLogFloat()
{
    if (openWindow == this)
        openWindow = nullptr;
    // Gone without a close (the program ending): the writers must not reach it.
    Module1::floatlogup = false;
}

void frmLogFloat::Layout()
{
    setObjectName(QStringLiteral("frmLogFloat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Game Log"));
    // A floating tool window with a close box; resizable, no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(300, 300);
}

void frmLogFloat::CreateControls()
{
    _CreateControls0();
}

void frmLogFloat::_CreateControls0()
{
    auto *anchors = new framework::Anchors(this, QSize(300, 300));
    EditField1 = new framework::LogArea(this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setReadOnly(true);
    EditField1->setTabChangesFocus(true);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBlackOnWhite(EditField1);
    anchors->place(EditField1, {0, 0, 300, 260},
                   framework::Anchors::Left | framework::Anchors::Top | framework::Anchors::Right |
                       framework::Anchors::Bottom);

    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setAutoDefault(false);
    anchors->place(PushButton1, {200, 269, 80, 22}, framework::Anchors::Right | framework::Anchors::Bottom);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });
}

void frmLogFloat::Event_Open()
{
    using namespace Module1;
    floatlogup = true;
    auto read = [](const QString &key) {
        QString value;
        myINI->GetPreference(kSection, key, value);
        return framework::valInt(value);
    };
    QString top;
    if (myINI && myINI->GetPreference(kSection, QStringLiteral("Top"), top) > 0) {
        const qint64 t = read(QStringLiteral("Top"));
        const qint64 l = read(QStringLiteral("Left"));
        const qint64 w = read(QStringLiteral("Width"));
        const qint64 h = read(QStringLiteral("Height"));
        move(int(std::clamp<qint64>(l, -100000, 100000)), int(std::clamp<qint64>(t, -100000, 100000)));
        // Never smaller than 64 x 64 (a missing size reads as 0): the window must stay usable.
        resize(int(std::clamp<qint64>(w, 64, 32000)), int(std::clamp<qint64>(h, 64, 32000)));
    }
    move(qMax(x(), 0), qMax(y(), 20));
    resize(qMin(width(), 1024), qMin(height(), 1024));
    // A place stored on a screen that is no longer there moves onto the primary screen.
    const QRect frame(pos(), size());
    bool onScreen = false;
    for (QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(frame);
    if (!onScreen)
        if (QScreen *primary = QGuiApplication::primaryScreen()) {
            const QRect area = primary->availableGeometry();
            move(area.left(), qMax(area.top(), 20));
        }
    update();
}

void frmLogFloat::Event_Close()
{
    using namespace Module1;
    floatlogup = false;
    if (!myINI)
        return;
    myINI->SetPreference(kSection, QStringLiteral("Top"), QString::number(y()));
    myINI->SetPreference(kSection, QStringLiteral("Left"), QString::number(x()));
    myINI->SetPreference(kSection, QStringLiteral("Width"), QString::number(width()));
    myINI->SetPreference(kSection, QStringLiteral("Height"), QString::number(height()));
}

void frmLogFloat::closeEvent(QCloseEvent *event)
{
    if (!closedOnce) {
        closedOnce = true;
        framework::guarded([this] { Event_Close(); });
    }
    event->accept();
}

void frmLogFloat::PushButton1_Action()
{
    close();
}

// Both changes reach the text area's layout at once (the document tells its layout of each
// change as it is made), so the scroll right after them counts the new text's lines.
void frmLogFloat::setLogText(const QString &text)
{
    EditField1->setPlainText(text);
    framework::LogScroll::showEnd(EditField1);
}

void frmLogFloat::appendLine(const QString &line)
{
    QTextCursor end(EditField1->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line + QLatin1Char('\n'));
    framework::LogScroll::showEnd(EditField1);
}
