#!/bin/sh
# Installed as both postinst and prerm: starts sousuo's content server socket in the users'
# sessions that already run when the package is installed, so a strip started before the next
# login finds its server, and stops socket and server in them when the package is removed.
# Sessions that start later get the socket from sockets.target, through the link the package
# installs under /usr/lib/systemd/user/sockets.target.wants.
set -e

in_each_session() {
    [ -d /run/systemd/system ] || return 0
    for uid in $(systemctl --no-legend --quiet list-units 'user@*' |
                 sed -n -r 's/.*user@([0-9]+)\.service.*/\1/p'); do
        systemctl --quiet --user --machine="$uid@" "$@" || true
    done
}

case "$1" in
    configure | abort-upgrade | abort-remove | abort-deconfigure)
        in_each_session daemon-reload
        in_each_session start sousuo-content.socket
        ;;
    remove | deconfigure)
        in_each_session stop sousuo-content.socket sousuo-content.service
        ;;
esac
exit 0
