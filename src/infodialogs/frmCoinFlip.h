// The first-player announcement: a small frameless modal window over the game window that
// plays the coin-flip movie (heads when Module1::CoinFlipMessage begins with "You", tails
// otherwise), shows the message from 1.5 s on, and closes on a mouse press or by itself
// after 5 s. Keys do nothing; another window coming to the front does not hide it.
#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QMovie;
class QTimer;

class frmCoinFlip : public QDialog {
    Q_OBJECT
public:
    // Shows the announcement modally over the game window (when one is open) and returns
    // once it has closed.
    static void ShowModal();

    explicit frmCoinFlip(QWidget *parent = nullptr);
    ~frmCoinFlip() override;

    // ---- controls (frmCoinFlip.cpp, in creation order) ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QLabel *StaticText1 = nullptr;   // the message, hidden until Timer3
    QTimer *Timer2 = nullptr;        // 5 s, once: closes the window
    QTimer *Timer3 = nullptr;        // 1.5 s, once: shows the message
    QLabel *MoviePlayer1 = nullptr;  // shows the movie's frames
    // The movie the player holds (shared with every other window; nullptr when missing).
    QMovie *movie() const { return playing; }

    // ---- handlers ----
    void Timer2_Action();
    void Timer3_Action();
    void MoviePlayer1_Stop();
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Deactivate();

    // The number of the frame on view `ms` milliseconds into a movie whose frames last
    // `delays` milliseconds each (the last frame when the movie is shorter).
    static int frameAtTime(const QList<int> &delays, int ms);
    // The frame the window leaves on view once the movie has ended: the one at 2.0 s.
    static constexpr int kRestMs = 2000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    // Esc does not close the announcement.
    void reject() override;
    void done(int result) override;

private:
    void setMovie(QMovie *movie);
    QMovie *playing = nullptr;
    bool closing = false;
};
