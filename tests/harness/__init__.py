"""The harness of the tests on real desktops, one package for every suite that needs one:

  checks          fail with a message, wait until a condition holds (no fixed sleeps);
  x11_session     a private X server with openbox and a session bus (also a command wrapper);
  gnome_session   a headless GNOME Shell on Wayland with its Xwayland, read and driven
                  through the shell itself;
  project1_driver the real program driven with xdotool: keys, clicks, pages, "Выход";
  wine_prefix     a wine prefix of a test's own, through tools/windows/wine-run.sh;
  accessibility_bus the AT-SPI bus of such a desktop;
  orca_session    the screen reader Orca on such a desktop, and what it says;
  onboard_session the on-screen keyboard onboard on such a desktop, docked, and its keys;
  design          the designed outer rectangles, read from tests/designed_windows.json;
  debian_root     a pristine Debian root (debootstrap minbase) of a test's own, its mounts,
                  commands run in it through chroot, and its removal;
  debian_package  the program's Debian package, made with cpack from a build folder.

ctest finds it through PYTHONPATH (tests/CMakeLists.txt).
"""
