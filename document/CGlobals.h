#pragma once

#include <atomic>

class CDoc;
class QTranslator;

// Program-wide state of the document layer, defined beside the document and
// initialised before main (the document first, DETAILCOLS after it).
extern CDoc gCtrlInfo;
extern int SENSORNUM;     // displacement channels shown per test (4 or 8)
extern int DETAILCOLS;    // columns of the detail table, SENSORNUM + 15
extern int gSoftwareType; // 0 one test, 1 three tests, 2 railway, 3 assistant link; -1 unset
extern int gGPRSType;     // upload method: 0 Bluetooth/serial, 1 Wi-Fi/TCP, 2 terminal
extern int gGPRSHead;     // which project-information packet to send
// The three switches below are read by the worker threads while the settings
// screens may change them.
extern std::atomic<bool> gbAllowSet; // edit permission may be granted
extern std::atomic<bool> gbDebug;    // debug output
extern std::atomic<bool> gbZhuaBao;  // packet capture into the debug log
extern bool gbAllow;                 // the user's edit permission for expert settings
extern bool gbAutoShutAllow;         // the permission ends by itself after giShutTime
extern int giShutTime;
extern bool gbJiLiang;                  // metrology mode
extern std::atomic<bool> gbUserContorl; // recent user activity (paces the acquisition loop)
extern bool gbLock;                     // screen locked
extern int giCurLight;                  // backlight level last asked for
extern int gLanguage;                   // 0 Chinese, 1 English
extern QTranslator* gTor;               // the program's one translator, created by main
