// Set going while the page is still being read: the WebAssembly module (#lab-wasm, gzipped in
// base64) unzipped and compiled in a worker of its own, off the page's thread, which meanwhile
// reads and starts the rest of the page. core.js takes the compiled module from
// `globalThis.labModule`; where this fails (no workers, no DecompressionStream in them, or a
// compiled module that cannot be handed over), the page compiles the module itself.

// The worker: the text in, the compiled module (or why not) out.
function compileInWorker() {
  onmessage = async ({data: text}) => {
    try {
      const binary = atob(text);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      // From the bytes, not a Blob, which WebKit's workers cannot read on a page from disk.
      const code = new Response(bytes).body.pipeThrough(new DecompressionStream('gzip'));
      postMessage(await WebAssembly.compileStreaming(
          new Response(code, {headers: {'Content-Type': 'application/wasm'}})));
    } catch (error) {
      postMessage(String(error));
    }
  };
}

globalThis.labModule = new Promise((resolve, reject) => {
  const address = URL.createObjectURL(new Blob([`(${compileInWorker})()`], {type: 'text/javascript'}));
  const worker = new Worker(address);
  URL.revokeObjectURL(address);
  worker.onmessage = ({data}) => {
    worker.terminate();
    if (data instanceof WebAssembly.Module) resolve(data);
    else reject(new Error(data));
  };
  worker.onerror = worker.onmessageerror = () => {
    worker.terminate();
    reject(new Error('the worker could not compile the module'));
  };
  worker.postMessage(document.getElementById('lab-wasm').textContent.trim());
});
// Nothing is said of a failure here: the page compiles the module itself then.
globalThis.labModule.catch(() => {});
