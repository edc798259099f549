// The coin-flip window: its controls, its two timers and the movie. The movies are shared
// QMovie objects (one each, all frames cached while the window plays it), so the window
// connects to a movie only while it lives, and when it goes puts the movie to rest: stopped,
// holding only the frame on view.
#include "infodialogs/frmCoinFlip.h"
#include "app/App.h"
#include "board/BoardSounds.h"
#include "framework/Guard.h"
#include "framework/SoundStore.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QEvent>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTimer>

namespace {

// The delay of each frame of the movie, read once from its file. QMovie's own
// nextFrameDelay() takes off the time the frame took to load, so it comes out short on a
// busy machine.
QList<int> frameDelays(const QMovie *movie)
{
    static QHash<QString, QList<int>> known;
    const QString file = movie->fileName();
    auto found = known.constFind(file);
    if (found != known.constEnd())
        return found.value();
    QList<int> delays;
    QImageReader reader(file, QByteArray());
    while (reader.canRead() && !reader.read().isNull())
        delays.append(reader.nextImageDelay());
    known.insert(file, delays);
    return delays;
}

} // namespace

void frmCoinFlip::ShowModal()
{
    frmCoinFlip dialog(Window1::current());
    dialog.exec();
}

frmCoinFlip::frmCoinFlip(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
    Event_Open();
}

frmCoinFlip::~frmCoinFlip()
{
    // The movie outlives the window: leave it stopped for the next announcement, holding only
    // the frame on view (its cache of every frame costs megabytes for the rest of the run).
    if (playing) {
        disconnect(playing, nullptr, this, nullptr);
        framework::restMovie(playing);
    }
}

void frmCoinFlip::Layout()
{
    setObjectName(QStringLiteral("frmCoinFlip"));
    setWindowTitle(QString());
    // A modal window without a frame: no title bar and no close, resize or minimise button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(436, 269);
    DialogTheme::setBackColor(this, QColor(196, 219, 147), false);
}

void frmCoinFlip::CreateControls()
{
    _CreateControls0();
}

void frmCoinFlip::_CreateControls0()
{
    StaticText1 = new QLabel(QStringLiteral("Coin Flip"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(20, 229, 396, 20);
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont font = StaticText1->font();
    font.setPixelSize(12);
    font.setBold(true);
    StaticText1->setFont(font);
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    StaticText1->setPalette(palette);
    StaticText1->setTextInteractionFlags(Qt::NoTextInteraction);
    // The message names the first player as typed, markup or not.
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->hide();

    // Both timers count from the window's making.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, [this] { framework::guarded([this] { Timer2_Action(); }); });
    Timer2->start();
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(1500);
    connect(Timer3, &QTimer::timeout, this, [this] { framework::guarded([this] { Timer3_Action(); }); });
    Timer3->start();

    MoviePlayer1 = new QLabel(this);
    MoviePlayer1->setObjectName(QStringLiteral("MoviePlayer1"));
    MoviePlayer1->setGeometry(122, 20, 192, 192);
    MoviePlayer1->setAttribute(Qt::WA_TranslucentBackground);
    setMovie(mHeads());
}

void frmCoinFlip::setMovie(QMovie *movie)
{
    if (playing) {
        playing->stop();
        disconnect(playing, nullptr, this, nullptr);
    }
    playing = movie;
    MoviePlayer1->clear();
    if (!movie)
        return;
    connect(movie, &QMovie::frameChanged, this, [this] {
        if (playing)
            MoviePlayer1->setPixmap(playing->currentPixmap());
    });
    // Queued: the movie is not re-entered from inside its own signal.
    connect(movie, &QMovie::finished, this, [this] { framework::guarded([this] { MoviePlayer1_Stop(); }); },
            Qt::QueuedConnection);
}

void frmCoinFlip::Event_Open()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmCoinFlip_Open");
    DialogTheme::setBackColor(this, QColor(196, 219, 147), true);
    if (App::HideTheme())
        DialogTheme::setBackColor(this, QColor(196, 219, 147), false);
    StaticText1->setText(CoinFlipMessage);
    // The local player's own message begins "You", in any letter case.
    const bool heads = CoinFlipMessage.left(3).compare(QLatin1String("You"), Qt::CaseInsensitive) == 0;
    setMovie(heads ? mHeads() : mTails());
    if (playing) {
        // A shared movie may have been left at its resting frame by an earlier game.
        playing->jumpToFrame(0);
        MoviePlayer1->setPixmap(playing->currentPixmap());
        playing->start();
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmCoinFlip.Events_Open"));
}

void frmCoinFlip::Timer2_Action()
{
    done(0);
}

void frmCoinFlip::Timer3_Action()
{
    StaticText1->show();
}

int frmCoinFlip::frameAtTime(const QList<int> &delays, int ms)
{
    int start = 0;
    for (int f = 0; f < delays.size(); ++f) {
        start += qMax(0, delays[f]);
        if (start > ms)
            return f;
    }
    return qMax(0, int(delays.size()) - 1);
}

void frmCoinFlip::MoviePlayer1_Stop()
{
    if (!playing || closing || !StaticText1->isVisible())
        return;
    // The frames' delays tell which frame stands at 2.0 s. The movie caches every frame,
    // so jumping after it has finished is safe.
    playing->jumpToFrame(frameAtTime(frameDelays(playing), kRestMs));
    MoviePlayer1->setPixmap(playing->currentPixmap());
}

void frmCoinFlip::Event_Deactivate()
{
    // Another window came to the front: the announcement stays on top until it closes.
    if (!closing && isVisible())
        raise();
}

void frmCoinFlip::Event_Paint(QPainter &g)
{
    if (App::HideTheme())
        return;
    // No bottom edge and no lower corners: the frame's lowest pieces are the side edges'.
    using namespace DialogTheme;
    tileEdge(g, QStringLiteral("bTopCenter"), Edge::Top, size());
    tileEdge(g, QStringLiteral("bLeftCenter"), Edge::Left, size());
    tileEdge(g, QStringLiteral("bRightCenter"), Edge::Right, size());
    drawCorner(g, QStringLiteral("bUpperLeft"), Corner::UpperLeft, size());
    drawCorner(g, QStringLiteral("bUpperRight"), Corner::UpperRight, size());
}

void frmCoinFlip::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    framework::guarded([&] { DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); }); });
}

void frmCoinFlip::mousePressEvent(QMouseEvent *)
{
    done(0);
}

bool frmCoinFlip::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        framework::guarded([this] { Event_Deactivate(); });
    return QDialog::event(event);
}

void frmCoinFlip::reject()
{
}

void frmCoinFlip::done(int result)
{
    // Closing ends the timers and the movie: nothing of the window fires afterwards.
    closing = true;
    Timer2->stop();
    Timer3->stop();
    if (playing)
        playing->stop();
    QDialog::done(result);
}
