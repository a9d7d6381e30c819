#pragma once

#include <QString>
#include <QStringList>

// The steps of the program's start-up that main runs around the application
// object, one function each so that tests can run them alone.
namespace CAppStart {

// First of all, before any thread: large blocks are given back to the system
// when freed (the instrument's host has little memory).
void LimitHeap();

// Before the application object: "./plugins" on the library path, GB2312
// as the locale's codec (Qt 5 reads every tr() source text as UTF-8, so there
// is no codec for translations or C strings to set) and one point drawn as one
// pixel (QT_FONT_DPI 72, unless the environment already names a value).
void PrepareToolkit();

// The demo run's path root from the environment: ZEV_ROOT moves every fixed
// path ("/dev/ttyS1", "/opt/DWVAR.ini", ...) under that folder, and the
// system commands go to the demo's simulated tools (CDemoRunner, logged in
// "commands.log" beside the root). Without it nothing changes.
void ApplyEnvironment();

// The program's own arguments: the application's list without the program
// name and without "-qws", the window server option of the instrument's start
// script that Qt 5 does not know and leaves in place.
QStringList ProgramArguments(const QStringList& applicationArguments);

// Prints the argument banner and handles the one option of the program: the
// first argument, trimmed, equal to "-10" writes the variable file. Returns
// true when the option was recognised.
bool HandleOptions(const QStringList& arguments);

// gLanguage from the marker file "EN.lan" beside the program: 1 English when
// it exists, else 0 Chinese.
int SelectLanguage();

// Loads ":/trans/EN.qm" (gLanguage 1) or ":/trans/CH.qm" into gTor, creating
// and installing the translator when there is none yet. Returns whether the
// catalogue loaded; without it the texts stay in their Chinese form.
bool LoadCatalogue();

} // namespace CAppStart
