#include "CGlobals.h"

#include "CDoc.h"

#include <QTranslator>

// Definition order matters: the document is built by the static initialiser
// while DETAILCOLS is still 0, so its SetDefault leaves the column options
// unset; DETAILCOLS takes its value right after.
int SENSORNUM = 8;
int gSoftwareType = -1;
int gGPRSType = 0;
int gGPRSHead = 0;
std::atomic<bool> gbAllowSet(false);
std::atomic<bool> gbDebug(false);
std::atomic<bool> gbZhuaBao(false);
bool gbAllow = false;
bool gbAutoShutAllow = true;
int giShutTime = 10;
bool gbJiLiang = false;
std::atomic<bool> gbUserContorl(true);
bool gbLock = false;
int giCurLight = 9;
int gLanguage = 0;
QTranslator* gTor = nullptr;
int DETAILCOLS = 0;

CDoc gCtrlInfo;

namespace {
struct CDetailColsInit
{
    CDetailColsInit() { DETAILCOLS = SENSORNUM + 15; }
} detailColsInit;
} // namespace
