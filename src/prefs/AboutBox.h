// The About box: the program's title and version, our artwork, a short thanks list and
// notice, and on its second tab the contact addresses and our logo. At most one exists: a
// request while it is open changes nothing.
#pragma once

#include <QDialog>

class DesignCanvas;
class DesignLabel;
class QPushButton;
class TabPanel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // The one About window, made (and opened: Event_Open) when none exists.
    static AboutBox *get();
    // The open About window, or nullptr.
    static AboutBox *current();
    // Help > About: shows it modally and returns when it closes; when it is open already,
    // brings it forward and returns.
    static void showModal();
    // The network handshake's road: shown beside the other windows.
    static void showModeless();

    static constexpr int kDesignWidth = 443;
    static constexpr int kDesignHeight = 302;
    // Where our own pages live; every address of the box is under this reserved domain.
    static const QString kSupportEmail;
    static const QString kThanksPage;
    static const QString kLumaworksPage;
    static const QString kWebSupportPage;

    TabPanel *TabPanel1 = nullptr;
    DesignLabel *StaticText7 = nullptr;  // the notice
    DesignLabel *StaticText1 = nullptr;  // the version
    DesignLabel *StaticText4 = nullptr;  // "Email:"
    DesignLabel *StaticText8 = nullptr;  // the support address
    DesignLabel *StaticText9 = nullptr;  // "Website:"
    DesignCanvas *Canvas1 = nullptr;     // aboutpic3
    DesignLabel *StaticText2 = nullptr;  // "Tallorn"
    DesignLabel *StaticText5 = nullptr;  // "Special thanks to:"
    DesignLabel *StaticText13 = nullptr; // "Peridot Works"
    DesignLabel *StaticText14 = nullptr; // "Saffron Row" (link)
    DesignLabel *StaticText15 = nullptr; // "Moravelle"
    DesignLabel *StaticText22 = nullptr; // "Click here for Web Support" (link)
    DesignLabel *StaticText10 = nullptr; // the web-site address (link to its own text)
    DesignCanvas *Canvas2 = nullptr;     // MakerLogo2x1
    DesignLabel *Label01 = nullptr;      // "Lumaworks" (link)
    QPushButton *PushButton3 = nullptr;  // "OK"

    void Event_Open();
    void Event_Paint(QPainter &g);
    void Canvas1_Paint(QPainter &g);
    void Canvas2_Paint(QPainter &g);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AboutBox();
    void CreateControls();
};
