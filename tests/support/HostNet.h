#pragma once

#include <QString>

// The one report of the nets under every test program (HostCommandNet.cpp for
// the machine's tools, HostScanNet.cpp for its Wi-Fi driver).
namespace HostNet {

// Writes "ZEV-HOST-COMMAND-REFUSED: <test> (<function>) <deed>" on standard
// error, where the test pass fails the test on it; fails the running test
// function when called on its thread; and makes the program end with 70
// however its tests went.
void Refuse(const QString& deed);

} // namespace HostNet
