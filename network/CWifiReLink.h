#pragma once

#include <QString>

#include <functional>

// The silent re-join of the remembered Wi-Fi network that the document's upload
// exchanges run when the TCP connection to the upload server is down. The
// Wi-Fi joiner does the real work (interface down and up, network parameters,
// DHCP client) on the network "wifi.ini" remembers; the document only needs
// the three operations below, so it never depends on a screen. A test may
// install another re-join with SetFactory.
class CWifiReLink
{
public:
    virtual ~CWifiReLink() = default;

    // Re-joins the remembered network: 0 when none is remembered, else 1
    // whether or not the link came up. May block for several seconds.
    virtual int ReLink() = 0;
    // Gateway of the joined network (the own address with its last part 1);
    // empty when no link is up.
    virtual QString GateWay() const = 0;
    // Peer port of the Wi-Fi upload.
    virtual int Port() const = 0;

    using Factory = std::function<CWifiReLink*()>;

    // A fresh, unshown re-join object; the caller deletes it.
    static CWifiReLink* Create();
    // Installs the maker of re-join objects; an empty one restores the default.
    static void SetFactory(const Factory& factory);
};
