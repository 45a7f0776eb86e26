#pragma once

// Qt's own texts (the file, print and message dialogs' buttons and captions)
// in the session's language: 1 Portuguese, 2 Spanish, 3 English.
class QtTexts {
public:
    // Installs Qt's translation of the language into the application;
    // false when it is English or its file is not installed.
    static bool install(int language);
};
