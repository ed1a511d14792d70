// The Node build sees the process's environment (HOME, GREYHIDE_DATA_DIR, ...), as a desktop
// program does; Emscripten otherwise gives it a fixed one of its own.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    Object.assign(ENV, process.env);
});
