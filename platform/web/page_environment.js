// The page's game finds its packed content and fonts, and keeps its data dir under /data.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    ENV['GREYHIDE_CONTENT_DIR'] = '/content';
    ENV['GREYHIDE_FONT_LIST'] = '/fonts/fonts.txt';
    ENV['GREYHIDE_DATA_DIR'] = '/data';
});
