// What the page changes in Emscripten's own helpers for the SDL host.
mergeInto(LibraryManager.library, {
    // SDL sizes the canvas in the screen's own pixels (CSS pixels times this ratio), so that
    // the game draws sharp. Past twice the CSS pixels a phone's screen shows little more, and
    // every frame would paint up to twice as many pixels again.
    emscripten_get_device_pixel_ratio: function () {
        var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
        return Math.min(ratio, 2.0);
    },
});
