#include "CDoc.h"

#include "CClock.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "QCom.h"

#include <cstring>

// The document's GPS acquisition, here because it talks to the receiver
// through the link layer.

int CDoc::GetGPSData()
{
    if (!myGpsCom)
        return -1;

    // The four request packets, 20 ms apart; only the last send's result counts.
    int sent = -1;
    for (int i = 0; i < 4; ++i) {
        unsigned char packet[16];
        const int n = m_myPack.PackGpsRequest(packet, i);
        sent = myGpsCom->SendData(packet, n);
        ZevSleep(20);
    }
    if (sent != 1)
        return -1;
    ZevSleep(2000);

    // Larger than any frame the GPS link delivers, and cleared, so that the
    // report's end markers are never read from a previous frame.
    unsigned char frame[512];
    std::memset(frame, 0, sizeof(frame));
    int len = 0;
    const int received = myGpsCom->RecvData(frame, &len);
    if (len <= 0 || len > int(sizeof(frame)) - 1)
        return received == -2 ? -2 : -1;

    double first = 0;
    double second = 0;
    int decoded;
    if (frame[0] == 0x10) {
        if (received != 1)
            return received == -2 ? -2 : -1;
        if (len < 23)
            return -1;
        decoded = m_myPack.UnPackGps(frame, len, first, second);
    } else {
        decoded = m_myPack.UnPackGpsNew(frame, len, first, second);
    }
    if (decoded == 1) {
        m_fLongitude = static_cast<float>(first);
        m_fLatitude = static_cast<float>(second);
    }
    return decoded;
}
