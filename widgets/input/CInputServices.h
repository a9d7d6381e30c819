#pragma once

#include <QFont>
#include <QString>

#include <functional>

// What the keypads and message dialogs take from the rest of the instrument: the
// document's fonts and sizes (gCtrlInfo), the beeper (SetBeep), and a few live
// words of the test in a slot of pZEVExp (its general alarm-sound switch, the data
// box's battery level, the words of its state hub) and whether the threads of
// the tests and the sensing thread have stopped. The dialogs reach those
// only through here, so the dependency stays one narrow surface, and a test can
// stand a test of its own behind a slot (or count the beeps) without building
// the whole test model.
class CInputServices
{
public:
    // What a slot of pZEVExp holds, as far as the dialogs care.
    struct SlotState
    {
        bool bPresent = false; // the slot holds a test
        bool bSoundOn = true;  // the test's general alarm-sound switch
        int nBattery = 2;      // data-box battery: 0 critical, 1 low, 2 and above sufficient
        int nUploadWord = 0;   // upload word of the test's state hub (322 still sending)
        int nLinkWord = 272;   // link word of the state hub (274 networking under way)
        int nSenseWord = 352;  // sensing word of the state hub (353 detecting, 355 opening a file)
    };
    using SlotProvider = std::function<SlotState(int slot)>;
    using BeepHook = std::function<void(int tone, int ms)>;
    using ThreadsEndedProbe = std::function<bool()>;

    // The document's display fonts, numbered 1 to 7 as the document keeps them.
    static QFont DisplayFont(int number);
    // Height of the question dialog's keys (pixels).
    static int ButtonSize();
    // Non-zero when the document runs its alternative large layout.
    static int LayoutFlag();
    // Index of the test the main window shows (0 to 2).
    static int ShownTest();
    // The folder of jack and force-sensor files, below the application directory.
    static QString JackFolderPath();

    // One beep on the instrument's beeper (blocks for ms when the device is open).
    static void Beep(int tone, int ms);
    // State of a slot; slots outside 0 to 2 are always empty.
    static SlotState Slot(int slot);
    // True when no test of the three slots has its acquisition or upload thread
    // running and the sensing thread, where it exists, is idle.
    static bool ThreadsEnded();

    // Test seams: replace the slot lookup or the beeper; an empty function
    // restores the instrument's own.
    static void SetSlotProvider(SlotProvider provider);
    static void SetBeepHook(BeepHook hook);
    static void SetThreadsEndedProbe(ThreadsEndedProbe probe);
};
