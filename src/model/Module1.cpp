// The program-wide globals with their load values, and the company table.
#include "model/Module1.h"

namespace Module1 {

framework::Array<framework::Ref<Company>> gCompanies(11);
framework::Array<framework::Ref<OtherPlayers>> gOtherPlayers(5);
QList<qint64> UsedTiles;
std::array<QImage, 3> pBurns;
framework::Ref<iniClass> myINI;
framework::Ref<framework::Random> r;

QString sep;
QString EOL;
QString GlobalErrorLocation;
QString UrbanRenewal;
QString CoinFlipMessage;
QString gSavedPreDraw;

// Company::TotalCost reads this for its price brackets, so it must be set before any active
// company is priced. At 0, R is 0, so every size from 10 up prices at step 8.
qint64 BoardColumnCount = 0;
qint64 gZoningLimit = 0;
qint64 CurrentPlayer = 0;
qint64 NumberOfPlayers = 0;
qint64 GameType = 0;
qint64 GameLevel = 0;
qint64 NetThreadIsUp = 0;
qint64 StockBought = 0;
qint64 AboutBoxTab = 0;
qint64 gSavedFirstPlayer = 0;

bool GameOver = false;
bool GameIsUp = false;
bool isHost = false;
bool netFlag = false;
bool StopPlay = false;
bool ShowFinalScoreFlag = false;
bool HumanHoldStock = false;
bool WriteLogFlag = false;
bool UseTimeStamps = false;
bool SaveLogsAsHTML = false;
bool floatlogup = false;
bool gSavedIsSavedStartupGame = false;

// Every call replaces all eleven slots with new records. Squares, activity and old sizes start
// again from their defaults.
void CreateCompanies()
{
    struct Row {
        const char *name;
        int red, green, blue;
        qint64 baseCost, baseMajor;
    };
    // Columns are the name, the red, green and blue values, the base cost and the base major
    // bonus. Slot 0 is the placeholder. Companies 1 to 10 cost 200 (two companies), 300 (three),
    // 400 (three) or 500 (two), and each major bonus is ten times the cost.
    static const Row table[11] = {
        {"Rustwing", 0, 0, 0, 999, 9999},
        {"Moravelle", 255, 100, 80, 200, 2000},
        {"Saffron Row", 220, 215, 5, 200, 2000},
        {"Peridot Works", 220, 170, 90, 300, 3000},
        {"Corvid Kitchen", 140, 200, 90, 300, 3000},
        {"Quarrymont Group", 135, 145, 255, 300, 3000},
        {"Brindle Co.", 155, 215, 245, 400, 4000},
        {"Thistlecombe", 195, 155, 235, 400, 4000},
        {"Copperleaf Diner", 5, 215, 5, 400, 4000},
        {"Lumaworks", 175, 175, 180, 500, 5000},
        {"Sablewick", 234, 218, 146, 500, 5000},
    };
    // Runs 0 to 10 inclusive, matching the eleven table rows and the eleven array slots.
    for (int i = 0; i <= 10; ++i) {
        auto company = framework::makeRef<Company>();
        company->Name = QString::fromUtf8(table[i].name);
        company->myColor = QColor(table[i].red, table[i].green, table[i].blue);
        company->BaseCost = table[i].baseCost;
        company->BaseMajor = table[i].baseMajor;
        gCompanies[i] = company;
    }
}

} // namespace Module1
