// The multi-company "Merger" dialog's window settings and controls, one line per control in
// creation (and tab) order.
#include "stockdialogs/frmMultiMerge.h"

void frmMultiMerge::Layout()
{
    applyWindowSettings(QStringLiteral("Merger"), 318, 307);
}

void frmMultiMerge::CreateControls()
{
    _CreateControls0();
}

void frmMultiMerge::_CreateControls0()
{
    StaticText1 = makeLabel("StaticText1", {6, 25, 306, 25}, QStringLiteral("Choose which corporation will survive the merger:"), 12, Qt::AlignHCenter);
    BevelButton1[1] = makeCompanyButton(1, {20, 58, 110, 80});
    BevelButton1[2] = makeCompanyButton(2, {20, 150, 110, 80});
    BevelButton1[3] = makeCompanyButton(3, {188, 58, 110, 80});
    BevelButton1[4] = makeCompanyButton(4, {188, 150, 110, 80});
    BevelButton2 = makeInformationButton({20, 242, 278, 45});
}
