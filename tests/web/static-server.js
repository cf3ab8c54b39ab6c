// Serves one folder over HTTP on a free loopback port, as a plain web host would: the right
// content types (wasm must be application/wasm for streaming compilation) and no caching
// headers, so that what the page keeps offline is the service worker's doing alone.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.woff': 'font/woff',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.svg': 'image/svg+xml',
};

// `replaced` maps paths of the site ('/vantor.data') to the bytes served in place of the file.
function serve(root, { port = 0, replaced = {} } = {}) {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (replaced[urlPath]) {
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(urlPath)] || 'application/octet-stream' });
      response.end(replaced[urlPath]);
      return;
    }
    let file = path.normalize(path.join(root, urlPath));
    if (!file.startsWith(path.resolve(root))) {
      response.writeHead(403).end();
      return;
    }
    if (urlPath.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end('not found');
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    });
  });
  // Sockets kept alive by the browser must not hold a stop (the offline case) open.
  const sockets = new Set();
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      port: server.address().port,
      stop: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(() => done()); }),
    }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || '.');
  serve(root, { port: Number(process.argv[3] || 8080) }).then((s) => console.log(`serving ${root} at ${s.url}`));
}
