// The game's leaderboard server for the browser tests: the real vantor-leaderboard on a free
// loopback port with SQLite in a temporary folder, started and stopped by the test, and
// players put on its boards through its own protocol.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// A loaded machine may take seconds to start a process.
const START_BOUND_MS = 30000;

function startLeaderboard(binary) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-board-'));
  const server = spawn(binary, ['--listen', '127.0.0.1', '--port', '0', '--store', `sqlite:${path.join(folder, 'board.db')}`,
    '--threads', '8'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const cleanUp = () => fs.rmSync(folder, { recursive: true, force: true });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { server.kill('SIGKILL'); cleanUp(); reject(new Error(`${binary} did not start`)); }, START_BOUND_MS);
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /listening on (http:\/\/[^\s]+)/.exec(output);
      if (!found) return;
      clearTimeout(timer);
      server.stdout.removeAllListeners('data');
      server.stdout.resume();
      const url = found[1];
      const call = async (method, route, body, token) => {
        const response = await fetch(url + route, {
          method,
          headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
          body: body === undefined ? undefined : JSON.stringify(body),
        });
        const reply = await response.json();
        if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${JSON.stringify(reply)}`);
        return reply;
      };
      let stopped = false;
      resolve({
        url,
        // A new player with a best on a variant's board.
        async addPlayer(name, variant, score) {
          const { token } = await call('POST', '/v1/players', { name });
          await call('POST', `/v1/boards/${variant}/scores`, { score }, token);
        },
        // Gone at once, as a crashed server is: a polite stop would wait out the browser's idle
        // keep-alive connections first.
        async stop() {
          if (stopped) return;
          stopped = true;
          server.kill('SIGKILL');
          await exited;
          cleanUp();
        },
      });
    });
    server.once('exit', (code) => { clearTimeout(timer); cleanUp(); reject(new Error(`${binary} exited (${code}) before it listened`)); });
  });
}

module.exports = { startLeaderboard };
