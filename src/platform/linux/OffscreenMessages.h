#pragma once
// The program run headless by the privileged part is on Qt's offscreen platform, which has no window
// system and says so each time the program raises a window or makes it translucent ("This plugin
// does not support raise()"): a few lines a minute in the service's journal that tell the
// administrator nothing.

namespace linuxbackend {

// On the offscreen platform, drops Qt's platform excuses for what it lacks; every other message goes
// where it went. Elsewhere it does nothing. Call once the application exists.
void quietOffscreenPlatform();

}  // namespace linuxbackend
