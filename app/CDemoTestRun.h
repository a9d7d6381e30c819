#pragma once

#include <QString>

// A short test on the simulated line, for the demo walk until the main window
// can run one from its own keys: the test of slot 0 as its settings file
// describes it, on the data-box line "/dev/ttyS1" (under the path root), with
// its acquisition thread started, left running for a few seconds, finished and
// saved as the program saves a test; then the file is read back with the
// program's own reader.
class CDemoTestRun
{
public:
    // Runs the test for about seconds of wall time. true when the file was
    // written and read back.
    bool Run(int seconds);

    QString m_strFile;    // the saved test file
    int m_nReadings = 0;  // readings the reader found in it
    int m_nLogRows = 0;   // log rows the reader found in it
    QString m_strFailure; // why it failed, for the walk's report
};
