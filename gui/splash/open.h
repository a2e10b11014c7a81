#pragma once
// The splash dialogs the eight-language, five-language and weighing main windows run modally
// before they read any data.

namespace gui::splash {

int RunEightLanguageSplash();
int RunFiveLanguageSplash();
int RunWeighingSplash();

}  // namespace gui::splash
