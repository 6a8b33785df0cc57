#pragma once

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <unistd.h>

// Two network namespaces made for one test, joined by a veth pair: the camera at 192.0.2.1,
// the client at 192.0.2.2, both with a multicast route on the link. The names carry the
// process id, so tests running side by side do not meet; the destructor removes both.
class NetnsPair
{
public:
    // netnsPrefix names the namespaces (prefix + pid + "c"/"h"), linkPrefix the veth ends
    // (prefix + "c"/"h" + pid); interface names must stay within 15 characters.
    NetnsPair(const QString &netnsPrefix, const QString &linkPrefix)
    {
        const QString id = QString::number(::getpid());
        camera = netnsPrefix + id + "c";
        client = netnsPrefix + id + "h";
        if (run("ip netns add " + camera) != 0)
            return;
        created = true;
        if (run("ip netns add " + client) != 0)
            return;
        const QString vc = linkPrefix + "c" + id;
        hostLink = linkPrefix + "h" + id;
        const QStringList steps = {
            QString("ip link add %1 netns %2 type veth peer name %3 netns %4").arg(vc, camera, hostLink, client),
            QString("ip -n %1 addr add 192.0.2.1/24 dev %2").arg(camera, vc),
            QString("ip -n %1 addr add 192.0.2.2/24 dev %2").arg(client, hostLink),
            QString("ip -n %1 link set lo up").arg(camera),
            QString("ip -n %1 link set lo up").arg(client),
            QString("ip -n %1 link set %2 up").arg(camera, vc),
            QString("ip -n %1 link set %2 up").arg(client, hostLink),
            QString("ip -n %1 route add 224.0.0.0/4 dev %2").arg(camera, vc),
            QString("ip -n %1 route add 224.0.0.0/4 dev %2").arg(client, hostLink),
        };
        for (const QString &s : steps)
            if (run(s) != 0) {
                failedStep = s;
                return;
            }
        ready = true;
    }
    ~NetnsPair()
    {
        if (created) {
            run("ip netns del " + camera);
            run("ip netns del " + client);
        }
    }
    NetnsPair(const NetnsPair &) = delete;
    NetnsPair &operator=(const NetnsPair &) = delete;

    // camera and client are the namespaces, hostLink the veth end inside client; failedStep
    // is the command that failed when ready is false.
    QString camera, client, hostLink, failedStep;
    bool created = false;
    bool ready = false;

private:
    static int run(const QString &command)
    {
        return std::system((command + " >/dev/null 2>&1").toLocal8Bit().constData());
    }
};
