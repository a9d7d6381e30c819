#pragma once

#include <QString>

// One upload server of a test's address book.
struct sTSAddress
{
    QString strName;
    int nIP[4] = {0, 0, 0, 0}; // dotted IPv4 address, first part first
    int nPort = 0;
    int nProtocol = 0; // upload platform protocol 0-10
};
