// The final-score window of a called game. Opening it is the final scoring: the final
// bonuses, the sale of every share of the active companies, the closing lines of the game
// log, the ranking, the per-company breakdown and the picture of the final board. Show Log
// and Show Game switch its upper left between the board and a copy of the log, the export
// button saves the log (text or HTML) or the board picture, and Close ends the game: it
// closes the finished game's window (which brings the set-up window back) and itself.
//
// A top-level window of its own, never a child of the game window, made anew for every
// game that ends; it holds its game's window weakly and never touches another game's.
#pragma once

#include "framework/Ref.h"
#include "model/Seats.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class DesignCanvas;
class DesignListBox;
class QPainter;
class QPlainTextEdit;
class Window1;
namespace framework {
class BevelButton;
}

class frmFinalScore : public QMainWindow {
    Q_OBJECT
public:
    // Makes the final-score window of the game played in `game`, runs its opening (the
    // final scoring) and shows it without making it modal.
    static frmFinalScore *showFor(Window1 *game);

    explicit frmFinalScore(Window1 *game);

    // ---- score/frmFinalScore_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QWidget *Content = nullptr; // the design's 696 x 628 window, below the menu bar
    DesignListBox *ListBox1 = nullptr;     // the ranking
    QPlainTextEdit *EditField1 = nullptr;  // the copy of the game log
    DesignListBox *ListBox2 = nullptr;     // the breakdown
    DesignCanvas *Canvas1 = nullptr;       // the board thumbnail
    framework::BevelButton *PushButton3 = nullptr; // "Show Game"
    framework::BevelButton *btnExport = nullptr;   // "Export Log" / "Save Picture"
    framework::BevelButton *PushButton2 = nullptr; // "Show Log"
    framework::BevelButton *BevelButton4 = nullptr; // "Close"

    // ---- score/frmFinalScore.cpp: the final scoring and the breakdown ----
    // Seats 1 to 3 and the local player (4) as the window opened: shares and cash before the
    // final bonuses and the sale, and the final bonuses. Element 0 stays empty.
    framework::Array<framework::Ref<OtherPlayers>> StockHeld = framework::Array<framework::Ref<OtherPlayers>>(5);
    // The final board, C·50 x 400, without square names.
    QImage pGame;
    // The same with the free squares' names: what Save Picture saves once the game window
    // is gone.
    QImage pNamed;
    // The game log as the scoring copied it (lines ended by carriage returns); EditField1
    // shows it.
    QString logCopy;
    void Event_Open();
    void ListBox2_Open();
    void FillValues();
    bool ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    bool ListBox2_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);

    // ---- score/frmFinalScore_view.cpp: the views, the debug log and Close ----
    void Canvas1_Paint(QPainter &g);
    void PushButton3_Action();
    void PushButton2_Action();
    void BevelButton4_Action();
    void PressCloseButton();
    bool Event_KeyDown(const QString &key);
    // The game window this window scores, while it exists.
    Window1 *gameWindow() const;

    // ---- score/frmFinalScore_export.cpp: saving the log or the board ----
    void btnExport_Action();
    // Today's date as the page title shows it (the system's short date); tests replace it.
    static std::function<QString()> shortDateNow;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Appends 54 asterisks, the game log and a carriage return to log.wri; raises when the
    // file cannot be written.
    void appendDebugBlock();
    // The file the player picks in a save dialog offering `typeName`, or "" on a cancel.
    QString askForFile(const QString &typeName, const QString &defaultName);
    void savePicture();
    void saveLog(bool html);

    QPointer<Window1> game;
    QImage backdrop;
    bool closing = false;
};
