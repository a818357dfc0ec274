#pragma once
// Per-user settings by application, section and key, as the program has always kept them
// in the registry (HKEY_CURRENT_USER\<application>\<section>\<key>). Here each application
// is one INI file in the settings folder. Where a FIFO, a folder or a link loop stands in
// the file's place, settings read give their defaults and none is written.

#include <QString>

namespace bw {

// The folder of the settings files (the user's configuration folder unless set).
QString SettingsFolder();
void SetSettingsFolder(const QString& folder);
// The INI file that holds an application's settings ("<folder>/BWF.ini" for "BWF").
QString SettingsFile(const QString& app);

// Reads a setting; an empty or missing value gives the default. Reading creates the key,
// empty, when it is missing: a second later, from the program's event loop (the keys a first
// start reads are written in one go, after its window has opened), or as the program ends.
QString ReadSetting(const QString& app, const QString& section, const QString& key,
                    const QString& defaultValue);

// Writes a setting; true when written.
bool WriteSetting(const QString& app, const QString& section, const QString& key,
                  const QString& value);

}  // namespace bw
