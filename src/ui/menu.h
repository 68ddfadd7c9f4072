// Menus as data: resources/menus/<NAME>.menu, one statement a line ('#'
// starts a comment line, texts in double quotes):
//
//   menu MENU
//   popup "&File"
//   item 101 "&New..."
//   separator
//   end
//   item 301 "Help!"
//
// "popup" opens a drop-down menu, "end" closes it; an item carries its
// command id and its text with the accelerator letter after '&'. An item
// outside any popup stands in the menu bar itself and is chosen at a click.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QMenuBar>
#include <QString>
#include <vector>

namespace infero {

struct MenuItem {
    int id = 0;  // 0 for a separator
    QString text;
};

// One entry of the menu bar: a drop-down menu, or an item of its own.
struct MenuPopup {
    QString text;
    std::vector<MenuItem> items;
    int id = 0;  // an item in the menu bar: its command id; a drop-down menu: 0
};

struct MenuTemplate {
    QString name;
    std::vector<MenuPopup> popups;
};

// True on success; false with a message naming the line in *error.
bool parseMenuTemplate(const QByteArray& text, MenuTemplate& result, QString* error);

// The menu of that name from the program's resources; a missing or damaged
// menu stops the program with a message naming it (a fault of the build).
const MenuTemplate& menuTemplate(const char* name);

// Fills the menu bar; choosing an item sends its id as a command to target.
void buildMenuBar(QMenuBar* bar, const MenuTemplate& menu, QObject* target);

// The item with that command id in the menu bar, or null.
QAction* menuAction(QMenuBar* bar, int id);

}  // namespace infero
