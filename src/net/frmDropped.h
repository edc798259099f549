// The two lost-connection windows: frmClientDropped on the host (a seat's machine has gone)
// and frmHostDropped on a joining machine (the host has gone). Each stands in front of the
// hidden game window while the other side is away; its End Game button ends the game. They
// are plain top-level windows, not dialogs (Esc must not close them), without a close box;
// a close asked for by the window manager is refused.
//
// A game dialog may be open when the other side goes (the Stock Trade of a merger, Buy
// Stock, a survivor's choice, a message box): application-modal, it would leave End Game out
// of reach. Each window therefore climbs over the newest modal window as it is blocked (it
// becomes that window's transient, which Qt lets it be used above and the window manager
// keeps on top), and its End Game first closes the game's windows as their own Cancel would:
// the Stock Trade's Done (the shares kept), Buy Stock's Cancel, a message box's button. A
// survivor's or a company's choice on the host, which its game still waits for, cannot be
// closed that way: the window says to choose there first.
#pragma once

#include "flow/HeldCall.h"

#include <QStringList>
#include <QWidget>
#include <initializer_list>

class QLabel;
class QPushButton;

class DroppedWindow : public QWidget {
    Q_OBJECT
public:
    DroppedWindow(const QString &name, QSize size);
    QLabel *StaticText1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    // Closes and deletes the window (the next reference makes a new one).
    void Close();
    bool isClosing() const { return closing; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // A window blocked by a modal one climbs over it (see the head of this file).
    bool event(QEvent *event) override;
    // End Game's first step: net::closeGameWindows. False, with the window saying which to
    // choose in first, when one cannot be closed; the line goes when that window closes.
    bool closeGameWindows(bool gameOver);
    // The line under the label and the reason that says which window to close first (empty:
    // none), and the layout of the lines under the label.
    void sayCloseFirst(const QString &text);
    QLabel *closeFirst() const { return closeFirstLabel; }
    virtual void layOut() = 0;
    // Puts the lines given (those made and shown) under the label, one under the other, each
    // as wide as the label; how much taller they make the window.
    int stackUnderLabel(std::initializer_list<QLabel *> lines);

    QLabel *closeFirstLabel = nullptr;
    // The window the line under the label names, watched until it closes.
    QMetaObject::Connection closeFirstWatch;

private:
    // Becomes the transient of the newest modal window, unless that one is its own (the
    // question its End Game asked), which must block it.
    void climbOverModal();
    bool closing = false;
};

class frmClientDropped : public DroppedWindow {
    Q_OBJECT
public:
    // The window, made (and shown) on first use.
    static frmClientDropped *get();
    // The open window or nullptr; never makes one.
    static frmClientDropped *current();
    QPushButton *PushButton2 = nullptr;
    void PushButton1_Action();
    // A new program asked to join on an away seat's port while the players named were away
    // (in seat order). The window holds one note under the label, rewritten at each knock,
    // never added to; it grows by the note's height only, the label and the buttons staying
    // as they are. True when the note's text changed: nothing is laid out again otherwise.
    bool noteKnock(const QStringList &awayNames);
    QLabel *note() const { return noteLabel; }
    // End Game was chosen and its call waits (Window1::forceCall): the reason shows under the
    // label, above any note, the seat's name on one line, and End Game stays on only while a
    // connected seat holds the call (`endGameOn`: a later press asks whether to end the game
    // without it); the window closes when the call is made. No reason leaves the text as it is.
    void holdEndGame(const CallReason &reason, bool endGameOn);
    // The window shows that reason and that state of End Game.
    bool shows(const CallReason &reason, bool endGameOn) const;
    QLabel *reason() const { return reasonLabel; }

private:
    frmClientDropped();
    // The label, the reason, the line about a window to close first and the note, one under
    // the other, then the buttons.
    void layOut() override;
    QLabel *noteLabel = nullptr;
    QLabel *reasonLabel = nullptr;
    CallReason shownReason;
};

class frmHostDropped : public DroppedWindow {
    Q_OBJECT
public:
    static frmHostDropped *get();
    static frmHostDropped *current();
    void PushButton1_Action();

private:
    frmHostDropped();
    void layOut() override;
};

namespace net {

// The game's windows standing over the game close as their own Cancel would: the Stock
// Trade's Done (the shares not sold or traded kept), Buy Stock's Cancel, a message box's
// escape or only button, the coin flip, the growth chart, Company Information and Preferences
// closed; a company's choice (to found, a tie's survivor) only once the game has ended
// (gameOver), when it changes nothing. The lost-connection windows stay. Closing only asks
// each window's loop to end: its opener goes on once the caller is done, into the game as it
// is then. Nothing closes unless everything can: the first window that cannot is answered
// (a choice the game still waits for, a window of a kind unknown here), else nullptr.
QWidget *closeGameWindows(bool gameOver);

} // namespace net
