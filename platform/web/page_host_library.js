// What the page changes in Emscripten's own helpers for the SDL host.
mergeInto(LibraryManager.library, {
    // The data dir is copied to IndexedDB after each committed save (page_environment.js), not
    // at every fsync: with Asyncify, Emscripten's own fsync would copy the whole mount and
    // sleep inside whatever called it, SQLite or a PNG writer, which are not made to unwind.
    fd_sync: function (fd) {
        return 0;
    },

    // SDL sizes the canvas in the screen's own pixels (CSS pixels times this ratio), so that
    // the game draws sharp. Past twice the CSS pixels a phone's screen shows little more, and
    // every frame would paint up to twice as many pixels again.
    emscripten_get_device_pixel_ratio: function () {
        var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
        return Math.min(ratio, 2.0);
    },
});
