#pragma once

#include <QString>

#include <functional>

// The phone's Wi-Fi hotspot as the assistant link sees it: joining it (the
// Wi-Fi set-up's join dialog), the name of the network it last found joined
// and the gateway address of that network, which is where the phone
// application listens. The program installs the Wi-Fi set-up's join with
// SetFactory; until then the join shows nothing and the gateway is derived from
// the Wi-Fi interface's own address.
class CHotspotJoin
{
public:
    virtual ~CHotspotJoin() = default;

    // Lets the user join a network (a modal dialog); GUI thread only.
    virtual void Join() = 0;
    // The joined network's name; empty when the last join found none.
    virtual QString LinkedName() const = 0;
    // Gateway of the joined network; empty when unknown.
    virtual QString GateWay() const = 0;

    using Factory = std::function<CHotspotJoin*()>;

    // A fresh join object; the caller deletes it.
    static CHotspotJoin* Create();
    // Installs the maker of join objects; an empty one restores the default.
    static void SetFactory(const Factory& factory);

    // The gateway of an interface that is up with an IPv4 address: its own
    // address with the last part 1 (how a phone hotspot numbers itself).
    static QString GateWayOf(const QString& interfaceName);
};
