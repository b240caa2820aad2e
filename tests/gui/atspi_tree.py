"""Reads the accessibility tree of the running sousuo through AT-SPI and prints it as JSON: one
object per node with its role, name, actions, states and link target. With "--do NAME", runs the
first action of the node of that name instead.

Run in the environment of the program's session (DISPLAY and the session bus), as a process of its
own: AT-SPI binds to the bus it finds when it is first used.
"""

import json
import sys

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "sousuo":
            return app
    return None


def describe(node):
    entry = {"role": node.getRoleName(), "name": node.name, "actions": [], "states": []}
    try:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    states = node.getState()
    entry["states"] = [pyatspi.stateToString(s) for s in states.getStates()]
    if node.getRole() == pyatspi.ROLE_LINK:
        try:
            entry["target"] = node.queryHyperlink().getURI(0)
        except NotImplementedError:
            entry["target"] = None
    return entry


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    if node is None or depth > 12:
        return out
    # Below the results the tree crosses into the results helper and its page, whose nodes may
    # go while they are read: such a node is left out, not the whole tree.
    try:
        out.append(describe(node))
        children = [node.getChildAtIndex(index) for index in range(node.childCount)]
    except Exception:
        return out
    for child in children:
        walk(child, depth + 1, out)
    return out


def find(node, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.name == name:
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), name, depth + 1)
        if found is not None:
            return found
    return None


def main():
    app = application()
    if app is None:
        print("null")
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--do":
        node = find(app, sys.argv[2])
        print(json.dumps(bool(node is not None and node.queryAction().doAction(0))))
        return
    print(json.dumps(walk(app), ensure_ascii=False))


if __name__ == "__main__":
    main()
