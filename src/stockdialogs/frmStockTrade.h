// The "Stock Trade" dialog: after a merger the local player sells the dissolved company's
// shares at its recorded price, trades them two for one into the survivor, or keeps them.
// The opener writes "dissolved,survivor" into Window1::Desolve and calls ShowModal, which
// returns once the dialog has closed (Done, or no share of the dissolved company left).
#pragma once

#include "infodialogs/ChoiceDialog.h"

#include <QImage>

class DesignCanvas;
class QLineEdit;
class QPainter;

class frmStockTrade : public ChoiceDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over the game window for the companies named in
    // Window1::Desolve and returns when it has closed. A Desolve that does not name two
    // different companies 1 to 10 opens nothing and raises OutOfBoundsException.
    static void ShowModal();
    // The open dialog, or nullptr.
    static frmStockTrade *current();

    explicit frmStockTrade(QWidget *parent);

    // The dissolved company and the survivor, from Window1::Desolve when the dialog opens.
    qint64 oindex = 0;
    qint64 nindex = 0;

    // ---- stockdialogs/frmStockTrade_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QLineEdit *EditField1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText5 = nullptr;
    QLabel *StaticText6 = nullptr;
    QLabel *StaticText7 = nullptr;
    QLabel *StaticText8 = nullptr;
    QLabel *StaticText9 = nullptr;
    QLabel *StaticText10 = nullptr;
    DesignCanvas *Canvas1 = nullptr;
    DesignCanvas *Canvas2 = nullptr;
    framework::BevelButton *BevelButton1 = nullptr; // Sell
    framework::BevelButton *BevelButton5 = nullptr; // Sell All
    framework::BevelButton *BevelButton2 = nullptr; // Trade
    framework::BevelButton *BevelButton4 = nullptr; // Trade Max
    framework::BevelButton *BevelButton3 = nullptr; // Done
    framework::BevelButton *BevelButton6 = nullptr; // Corporation Information
    QLabel *Label1 = nullptr;
    QLabel *lblCash = nullptr;
    // What the two canvases show: the dissolved company's logo under the closed sign, and
    // the survivor's logo.
    QImage closedLogo;
    QImage survivorLogo;

    // ---- stockdialogs/frmStockTrade.cpp ----
    void BevelButton1_Action();
    void BevelButton5_Action();
    void BevelButton2_Action();
    void BevelButton4_Action();
    void BevelButton3_Action();
    void BevelButton6_Action();
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Close();
    void DoTrade();
    void doSell();

    // True once the dialog has closed itself.
    bool isClosed() const { return closed; }
    void Close() override;

    // The two companies named by a Desolve text "dissolved,survivor" (further pieces are
    // ignored); false unless they are two different companies 1 to 10.
    static bool parseDesolve(const QString &desolve, qint64 &dead, qint64 &keep);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool closed = false;
};
