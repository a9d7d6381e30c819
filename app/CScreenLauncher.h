#pragma once

// The windows the start screen opens, each built on the stack and run modally
// here, so that the start screen never names their classes: when the real
// window exists, its line below is the only one that changes.
namespace CScreenLauncher {

// The main acquisition window: mode 0 acquisition, 1 file viewing. Returns its
// exec() result.
int RunMainWindow(int mode);

// The system settings page; restoredDefaults tells whether the factory
// defaults were restored (the per-test settings files are then gone).
int RunSystemSettings(bool& restoredDefaults);

// The calibration menu, with the screens of higher folders that its
// calibration screen opens installed first.
int RunCalibration();
// Installs those screens (networking mode, detection sheet, sensor-file
// browser) into the calibration screen.
void InstallCalibrationScreens();

// How many times each was opened, and the last main-window mode (-1 none):
// what a test of the start screen looks at.
struct Counts
{
    int nMainWindow = 0;
    int nLastMode = -1;
    int nSystemSettings = 0;
    int nCalibration = 0;
};
const Counts& Opened();
void ResetCounts();

} // namespace CScreenLauncher
