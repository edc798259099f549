// The two-company "Merger" dialog's window settings and controls, one line per control in
// creation (and tab) order.
#include "stockdialogs/frmCompanyPicker.h"

void frmCompanyPicker::Layout()
{
    applyWindowSettings(QStringLiteral("Merger"), 342, 212);
}

void frmCompanyPicker::CreateControls()
{
    _CreateControls0();
}

void frmCompanyPicker::_CreateControls0()
{
    StaticText1 = makeLabel("StaticText1", {20, 25, 302, 20}, QStringLiteral("Choose which corporation will survive the merger:"), 12, Qt::AlignHCenter);
    BevelButton1[0] = makeCompanyButton(0, {47, 55, 110, 80});
    BevelButton1[1] = makeCompanyButton(1, {185, 55, 110, 80});
    BevelButton2 = makeInformationButton({47, 147, 248, 45});
}
